#include "MountGuard.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString mountError(int error)
{
    if (::getuid() != 0)
        return QStringLiteral("mounting needs root");
    return QStringLiteral("mount failed: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

MountGuard MountGuard::bind(const QString& source, const QString& target, bool readOnly)
{
    MountGuard guard;
    const QByteArray where = QFile::encodeName(target);
    if (::getuid() == 0 && ::mount(QFile::encodeName(source).constData(), where.constData(),
                                   nullptr, MS_BIND, nullptr) == 0) {
        guard.m_target = where;
        // A bind mount takes its own flags only when mounted again.
        if (readOnly && ::mount(nullptr, where.constData(), nullptr,
                                MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            guard.m_error = mountError(errno);
    } else {
        guard.m_error = mountError(errno);
    }
    return guard;
}

MountGuard MountGuard::tmpfs(const QString& target, bool readOnly)
{
    MountGuard guard;
    const QByteArray where = QFile::encodeName(target);
    if (::getuid() == 0 && ::mount("tmpfs", where.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                                   "size=4m,mode=0755") == 0)
        guard.m_target = where;
    else
        guard.m_error = mountError(errno);
    return guard;
}

MountGuard MountGuard::exfatFuse(const QString& image, const QString& target)
{
    MountGuard guard;
    if (::getuid() != 0) {
        guard.m_error = mountError(EPERM);
        return guard;
    }
    // Runs a tool with a bound; the reason it failed, empty when it did not.
    const auto run = [](const QString& program, const QStringList& arguments) -> QString {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(5000);
            return program + QStringLiteral(" did not run: ") + process.errorString();
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return program + QStringLiteral(" failed: ") +
                   QString::fromLocal8Bit(process.readAll()).trimmed();
        return {};
    };
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(8 * 1024 * 1024)) {
        guard.m_error = QStringLiteral("cannot make the image: ") + file.errorString();
        return guard;
    }
    file.close();
    guard.m_error = run(QStringLiteral("mkfs.exfat"), {image});
    if (guard.m_error.isEmpty())
        guard.m_error = run(QStringLiteral("mount"),
                            {QStringLiteral("-t"), QStringLiteral("exfat-fuse"),
                             QStringLiteral("-o"), QStringLiteral("loop"), image, target});
    if (guard.m_error.isEmpty())
        guard.m_target = QFile::encodeName(target);
    return guard;
}

MountGuard::MountGuard(MountGuard&& other) noexcept
    : m_target(std::move(other.m_target)), m_error(std::move(other.m_error))
{
    other.m_target.clear();
}

MountGuard::~MountGuard()
{
    if (!m_target.isEmpty())
        ::umount2(m_target.constData(), MNT_DETACH);
}
