/*
 * Stores registry keys and values in one JSON object on disk, keyed by the lower-cased full key
 * path. Each entry keeps the path as first written under "key" and its values under "values".
 * Every public call takes the process-wide mutex, then a shared or exclusive flock on a side
 * ".lock" file, and loads the whole file. Changes go through changeValues, which edits one key's
 * values and rewrites the file through QSaveFile. Parent keys are never stored: a key exists when
 * its own path or any path below it is in the file.
 */
#include "KXRegistry.h"

#include "KXError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <set>

namespace Kolvex {

namespace {

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Empty means the default location; it is read and written only under registryMutex, so a
// SetFilePath cannot change it halfway through a call.
std::string& overridePath()
{
    static std::string path;
    return path;
}

// Any root other than HKEY_CLASSES_ROOT is stored as the current user's.
QString rootName(HKEY root)
{
    return root == HKEY_CLASSES_ROOT ? QStringLiteral("HKEY_CLASSES_ROOT")
                                     : QStringLiteral("HKEY_CURRENT_USER");
}

// "Software\\A/B\\" -> ["Software", "A", "B"].
QStringList components(const std::string& subKey)
{
    QString text = QString::fromStdString(subKey);
    text.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return text.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// The stored form of a key: its root and names joined, original case kept.
QString keyPath(HKEY root, const std::string& subKey)
{
    // Example: (HKEY_CURRENT_USER, "Software/A\\") gives "HKEY_CURRENT_USER\Software\A". Callers
    // lower-case it to form the JSON key, so "software/a" finds the same entry.
    QStringList parts = components(subKey);
    parts.prepend(rootName(root));
    return parts.join(QLatin1Char('\\'));
}

// Every process of the user meets at this lock before it reads or changes the file.
class FileLock
{
public:
    // The lock sits on a separate file because QSaveFile replaces the registry file by renaming
    // it, so a lock held on the registry file itself would stay on the replaced copy. It is
    // released when the destructor closes the descriptor.
    FileLock(const QString& registryFile, int operation)
    {
        const QByteArray lockPath = QFile::encodeName(registryFile + QStringLiteral(".lock"));
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            // A signal interrupting the wait only retries it.
            while (::flock(m_fd, operation) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

QString registryFile()
{
    if (!overridePath().empty())
        return QString::fromStdString(overridePath());
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kolvex/registry.json");
}

// Path (lower case) -> { "key": original path, "values": { name: value } }.
QJsonObject load(const QString& file)
{
    QFile in(file);
    // A missing or unreadable file, or text that is not a JSON object, reads as no keys at all;
    // the next change then writes a file holding only what it adds.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

std::shared_ptr<const IKXError> save(const QString& file, const QJsonObject& keys)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return KX_ERROR(KXErrorCodeIO, "IO Error", "Cannot write the registry file %s",
                        file.toStdString().c_str());
    out.write(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    // Only a successful commit replaces the registry file; on failure the old file stays as it
    // was.
    if (!out.commit())
        return KX_ERROR(KXErrorCodeIO, "IO Error", "Cannot write the registry file %s",
                        file.toStdString().c_str());
    return nullptr;
}

// Returns the name in its stored case, so callers read or remove the exact JSON key; a null string
// means no match.
QString findValueName(const QJsonObject& values, const QString& name)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

bool isAlwaysThere(HKEY root, const QStringList& parts)
{
    // HKEY_CURRENT_USER\Software counts as present even when the file is empty or missing.
    return root == HKEY_CURRENT_USER && parts.size() == 1 &&
           parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0;
}

// The values of one key as they stand in the file now.
QJsonObject valuesOf(HKEY root, const std::string& subKey)
{
    std::lock_guard<std::mutex> guard(registryMutex());
    const QString file = registryFile();
    FileLock lock(file, LOCK_SH);
    return load(file)
        .value(keyPath(root, subKey).toLower())
        .toObject()
        .value(QStringLiteral("values"))
        .toObject();
}

// Reads the file, lets `change` edit the values of one key and writes the file back when it
// reports a change; all under both locks, so no other writer's change is lost.
std::shared_ptr<const IKXError> changeValues(HKEY root, const std::string& subKey,
                                             const std::function<bool(QJsonObject&)>& change)
{
    std::lock_guard<std::mutex> guard(registryMutex());
    const QString file = registryFile();
    // The folder is made before locking because the lock file lives beside the registry file.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return KX_ERROR(KXErrorCodeIO, "IO Error", "Cannot make the registry folder");
    FileLock lock(file, LOCK_EX);
    QJsonObject keys = load(file);
    const QString path = keyPath(root, subKey);
    QJsonObject key = keys.value(path.toLower()).toObject();
    // The first write fixes the stored case of the path; later writes in another case reuse the
    // entry and keep that case.
    if (!key.contains(QStringLiteral("key")))
        key.insert(QStringLiteral("key"), path);
    QJsonObject values = key.value(QStringLiteral("values")).toObject();
    // A false return leaves the file untouched, so removing an absent value writes nothing.
    if (!change(values))
        return nullptr;
    key.insert(QStringLiteral("values"), values);
    // The entry is written back even when no values are left, so the key still exists afterwards.
    keys.insert(path.toLower(), key);
    return save(file, keys);
}

} // namespace

std::string KXRegistry::FilePath()
{
    std::lock_guard<std::mutex> guard(registryMutex());
    return registryFile().toStdString();
}

void KXRegistry::SetFilePath(const std::string& path)
{
    std::lock_guard<std::mutex> guard(registryMutex());
    overridePath() = path;
}

bool KXRegistry::KeyExists(HKEY root, const std::string& subKey)
{
    const QStringList parts = components(subKey);
    // An empty path names the root itself, which is always reported as existing.
    if (parts.isEmpty() || isAlwaysThere(root, parts))
        return true;
    const QString wanted = keyPath(root, subKey).toLower();
    const QString below = wanted + QLatin1Char('\\');
    std::lock_guard<std::mutex> guard(registryMutex());
    const QString file = registryFile();
    FileLock lock(file, LOCK_SH);
    const QJsonObject keys = load(file);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        // Example: with only "hkey_current_user\software\a\b" stored, asking for Software\A
        // matches through the "\" prefix. Software\Ab matches nothing, because the prefix has to
        // end in the separator.
        if (it.key() == wanted || it.key().startsWith(below))
            return true;
    }
    return false;
}

std::optional<KXRegistry::Value> KXRegistry::ReadValue(HKEY root, const std::string& subKey,
                                                       const std::string& name)
{
    const QJsonObject values = valuesOf(root, subKey);
    const QString stored = findValueName(values, QString::fromStdString(name));
    if (stored.isNull())
        return std::nullopt;
    const QJsonValue value = values.value(stored);
    if (value.isString())
        return Value(value.toString().toStdString());
    // Numbers are written from an unsigned int through qint64, so toInteger gives them back
    // exactly. Other JSON types, such as booleans or arrays, read as absent.
    if (value.isDouble())
        return Value(static_cast<unsigned int>(value.toInteger()));
    return std::nullopt;
}

std::shared_ptr<const IKXError> KXRegistry::WriteValue(HKEY root, const std::string& subKey,
                                                       const std::string& name, const Value& value)
{
    if (components(subKey).isEmpty())
        return KX_FAILED("A registry value needs a key");
    return changeValues(root, subKey, [&](QJsonObject& values) {
        const QString qname = QString::fromStdString(name);
        const QString stored = findValueName(values, qname);
        // Removing the old spelling first makes the last writer's case win: writing "PATH" over a
        // stored "Path" leaves only "PATH".
        if (!stored.isNull())
            values.remove(stored);
        if (const auto* number = std::get_if<unsigned int>(&value))
            values.insert(qname, static_cast<qint64>(*number));
        else
            values.insert(qname, QString::fromStdString(std::get<std::string>(value)));
        return true;
    });
}

std::shared_ptr<const IKXError> KXRegistry::RemoveValue(HKEY root, const std::string& subKey,
                                                        const std::string& name)
{
    return changeValues(root, subKey, [&](QJsonObject& values) {
        const QString stored = findValueName(values, QString::fromStdString(name));
        if (stored.isNull())
            return false;
        values.remove(stored);
        return true;
    });
}

std::vector<std::string> KXRegistry::ChildKeys(HKEY root, const std::string& subKey)
{
    const QString parent = keyPath(root, subKey);
    const QString below = parent.toLower() + QLatin1Char('\\');
    std::lock_guard<std::mutex> guard(registryMutex());
    const QString file = registryFile();
    FileLock lock(file, LOCK_SH);
    const QJsonObject keys = load(file);
    std::vector<std::string> children;
    std::set<QString> seen;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (!it.key().startsWith(below))
            continue;
        const QString original = it.value().toObject().value(QStringLiteral("key")).toString();
        // Example: parent "HKEY_CURRENT_USER\Software" is 26 characters and the stored key is
        // "HKEY_CURRENT_USER\Software\A\B". mid(27) gives "A\B", and its first section is "A".
        const QString child = original.mid(parent.size() + 1)
                                  .section(QLatin1Char('\\'), 0, 0, QString::SectionSkipEmpty);
        // Names are deduplicated without regard to case. "A\B" and "a\C" give one child, in the
        // case of whichever entry the loop meets first.
        if (!child.isEmpty() && seen.insert(child.toLower()).second)
            children.push_back(child.toStdString());
    }
    return children;
}

std::vector<std::string> KXRegistry::ValueNames(HKEY root, const std::string& subKey)
{
    const QJsonObject values = valuesOf(root, subKey);
    std::vector<std::string> names;
    for (auto it = values.begin(); it != values.end(); ++it)
        names.push_back(it.key().toStdString());
    return names;
}

bool KXRegistry::IsWritable()
{
    std::lock_guard<std::mutex> guard(registryMutex());
    const QFileInfo info(registryFile());
    // The folder must be writable too, since QSaveFile writes a temporary file beside the registry
    // file and renames it.
    if (info.exists())
        return info.isFile() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    QDir folder(info.absolutePath());
    // A missing folder is created here, so this check can leave an empty folder behind.
    if (!folder.exists() && !QDir().mkpath(info.absolutePath()))
        return false;
    return QFileInfo(info.absolutePath()).isWritable();
}

} // namespace Kolvex
