/*
 * Reads and parses the kernel's per-process mount list, and keeps one shared parsed copy that is
 * read again only when a zero-timeout poll of the open descriptor reports a change. current()
 * guards the descriptor and the cached table with one mutex and hands out shared pointers to
 * tables that never change, so a caller may keep an older table after a newer one replaces it.
 * parse() turns each line into a Mount, decodes the octal escapes in its paths and indexes it by
 * id. holding(), fileSystemOf() and shows() then match paths to mount points by name alone.
 */
#include "MountTable.h"

#include "TLogger.h"

#include <QMutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A namespace of many thousand mounts stays far below it.
constexpr qsizetype maxTableBytes = 32 * 1024 * 1024;

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The whole of what `fd` gives from its start; false when it cannot be read to its end.
bool readWhole(int fd, QByteArray* text)
{
    text->clear();
    // The same descriptor stays open and is read again after each change, so it must be rewound
    // first; without this, the second read would start at the end and give an empty table.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // Past the cap the text counts as unreadable instead of growing without bound.
        if (text->size() + got > maxTableBytes)
            return false;
        text->append(buffer, got);
    }
}

// The kernel's table of this process, read once and again only after it changed.
struct Current
{
    QMutex mutex;
    int fd = -1;
    bool opened = false;
    std::shared_ptr<const MountTable::Table> table;
};

Current& state()
{
    static Current current;
    return current;
}

} // namespace

QByteArray MountTable::decoded(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded: "\040" gives (0<<6)|(4<<3)|0
        // = 32, a space. A backslash with fewer digits after it is copied as it is.
        if (field.at(i) == '\\' && i + 3 < field.size() && isOctal(field.at(i + 1)) &&
            isOctal(field.at(i + 2)) && isOctal(field.at(i + 3))) {
            out.append(char(((field.at(i + 1) - '0') << 6) | ((field.at(i + 2) - '0') << 3) |
                            (field.at(i + 3) - '0')));
            i += 3;
        } else {
            out.append(field.at(i));
        }
    }
    return out;
}

QByteArray MountTable::Mount::option(const QByteArray& name) const
{
    // Commas within a value are written "\054", so every comma ends one.
    for (const QByteArray& item : superOptions.split(',')) {
        const qsizetype equals = item.indexOf('=');
        // equals > 0 skips flags with no value, such as "rw", and items with an empty name. The
        // first matching item wins.
        if (equals > 0 && item.left(equals) == name)
            return decoded(item.mid(equals + 1));
    }
    return {};
}

MountTable::Table MountTable::parse(const QByteArray& text)
{
    Table table;
    // A parsed table is whole even when no line parsed. Only the default Table that current()
    // stores on a failed read has whole false.
    table.whole = true;
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root point options [optional fields...] - type source super
        const QList<QByteArray> fields = line.split(' ');
        // The search starts after the six fixed fields. The line needs a type and a source after
        // the "-"; the super options may be missing. An empty line, such as the one after the last
        // newline, has no "-" and is skipped.
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        Mount mount;
        bool idOk = false;
        bool parentOk = false;
        mount.id = fields.at(0).toInt(&idOk);
        mount.parent = fields.at(1).toInt(&parentOk);
        const QList<QByteArray> device = fields.at(2).split(':');
        bool majorOk = false;
        bool minorOk = false;
        if (device.size() == 2) {
            mount.major = device.at(0).toUInt(&majorOk);
            mount.minor = device.at(1).toUInt(&minorOk);
        }
        if (!idOk || !parentOk || !majorOk || !minorOk || !fields.at(3).startsWith('/') ||
            !fields.at(4).startsWith('/'))
            continue;
        mount.root = decoded(fields.at(3));
        mount.point = decoded(fields.at(4));
        mount.type = decoded(fields.at(dash + 1));
        mount.source = decoded(fields.at(dash + 2));
        if (dash + 3 < fields.size())
            mount.superOptions = fields.at(dash + 3);
        // Ids map to indexes in mounts. A repeated id keeps the later line's index.
        table.byId.insert(mount.id, table.mounts.size());
        table.mounts.append(mount);
    }
    return table;
}

std::shared_ptr<const MountTable::Table> MountTable::current()
{
    Current& current = state();
    QMutexLocker lock(&current.mutex);
    // opened is set before the open, so a failed open is not tried again. With no descriptor, the
    // first call stores a table that is not whole, and later calls return that same table.
    if (!current.opened) {
        current.opened = true;
        current.fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (current.fd < 0)
            splog_d(QStringLiteral("[MountTable]: The mount table cannot be read: %1")
                        .arg(QString::fromLocal8Bit(::strerror(errno))));
    }
    bool changed = !current.table;
    if (current.fd >= 0 && current.table) {
        // The kernel marks the descriptor once for every change of the table since the last ask.
        struct pollfd ask = {current.fd, POLLPRI, 0};
        // POLLERR and POLLNVAL count as a change too; the read that follows then decides what is
        // stored.
        changed = ::poll(&ask, 1, 0) != 0 && (ask.revents & (POLLPRI | POLLERR | POLLNVAL));
    }
    if (!changed)
        return current.table;
    QByteArray text;
    // A failed or cut-short read replaces the table with an empty one that is not whole, instead
    // of keeping a stale list. It stays until the next reported change.
    if (current.fd >= 0 && readWhole(current.fd, &text)) {
        current.table = std::make_shared<const Table>(parse(text));
    } else {
        if (current.fd >= 0)
            splog_d(QStringLiteral("[MountTable]: The mount table could not be read whole; no "
                                   "copy counts as one that stays until it changes"));
        current.table = std::make_shared<const Table>();
    }
    return current.table;
}

const MountTable::Mount* MountTable::holding(const Table& table, const QByteArray& realPath,
                                             int mountId)
{
    // A known id is looked up only by id, with no fallback to the path; an id the table lacks
    // gives null.
    if (mountId >= 0) {
        const auto found = table.byId.constFind(mountId);
        return found == table.byId.cend() ? nullptr : &table.mounts.at(found.value());
    }
    const Mount* best = nullptr;
    for (const Mount& mount : table.mounts) {
        // ">=" lets a later line on the same point win. With "/" and two "/mnt" lines, "/mnt/a"
        // gets the second "/mnt".
        if (shows(mount.point, realPath) && (!best || mount.point.size() >= best->point.size()))
            best = &mount;
    }
    return best;
}

int MountTable::mountIdOf(const QByteArray& path)
{
    struct statx sx;
    // The kernel may leave STATX_MNT_ID out of the result, so the mask is checked. AT_NO_AUTOMOUNT
    // keeps the call from starting an automount.
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_MNT_ID,
                &sx) != 0 ||
        !(sx.stx_mask & STATX_MNT_ID))
        return -1;
    return int(sx.stx_mnt_id);
}

QSet<QByteArray> MountTable::points()
{
    QSet<QByteArray> points;
    for (const Mount& mount : current()->mounts)
        points.insert(mount.point);
    return points;
}

QByteArray MountTable::fileSystemOf(const QByteArray& path, const QSet<QByteArray>& points)
{
    // Starting at "/" gives paths under no listed point the root. With {"/", "/home"}, "/home/x"
    // gives "/home", but "/homework" gives "/".
    QByteArray best = "/";
    for (const QByteArray& point : points) {
        if (point.size() > best.size() && shows(point, path))
            best = point;
    }
    return best;
}

bool MountTable::shows(const QByteArray& folder, const QByteArray& path)
{
    // The match must end at a component boundary: "/mnt" shows "/mnt" and "/mnt/a" but not
    // "/mnta". "/" shows every path.
    return folder == "/" || (path.startsWith(folder) &&
                             (path.size() == folder.size() || path.at(folder.size()) == '/'));
}
