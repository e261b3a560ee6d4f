/*
 * Checks and starts a downloaded installer. Verify refuses links, anything not a regular file,
 * empty or wrongly sized files, and any whose SHA-256 differs from the given hexadecimal text.
 * Launch then accepts only an ELF binary or a "#!" script, gives the owner the execute bit and
 * runs it through the current starter. The starter sits in a function-local static: a recorder set
 * by SetStarter replaces the real start, and an empty one falls back to a detached QProcess.
 */
#include "KXInstallerLauncher.h"
#include "KXError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace Kolvex {

namespace {
KXInstallerLauncher::Starter& starter()
{
    // Empty until SetStarter gives one; Launch treats empty as the real start.
    static KXInstallerLauncher::Starter instance;
    return instance;
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // Detached, so the installer keeps running on its own; the program and arguments go straight
    // to the new process with no shell to read them.
    return QProcess::startDetached(QString::fromStdString(program), list);
}
} // namespace

std::shared_ptr<const IKXError> KXInstallerLauncher::Verify(const std::string& path,
                                                            int64_t expectedSize,
                                                            const std::string& sha256)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    // A link could point anywhere after the check; only the downloaded file itself counts.
    if (!info.exists() || info.isSymLink() || !info.isFile())
        return KX_ERROR(KXErrorCodeIO, "Error", "The installer is not a regular file:%s",
                        path.c_str());
    // A size of -1 skips the exact match, but a zero-byte file is still refused.
    if (info.size() == 0 || (expectedSize >= 0 && info.size() != expectedSize))
        return KX_ERROR(KXErrorCodeIO, "Error", "The installer has %lld bytes, expected %lld",
                        static_cast<long long>(info.size()), static_cast<long long>(expectedSize));
    // Size alone says nothing about what arrived: without the hash nothing is vouched for.
    if (sha256.empty())
        return KX_ERROR(KXErrorCodeIO, "Error", "No SHA-256 was given for the installer:%s",
                        path.c_str());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return KX_ERROR(KXErrorCodeIO, "Error", "Failed to read the installer:%s",
                        file.errorString().toStdString().c_str());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashes the whole file from the open device, and fails when the device cannot be read.
    if (!hash.addData(&file))
        return KX_ERROR(KXErrorCodeIO, "Error", "Failed to read the installer:%s",
                        file.errorString().toStdString().c_str());
    // toHex gives lower case, so the given hash is trimmed and lowered before comparing: " ABCD\n"
    // is compared as "abcd".
    const QByteArray expected = QByteArray::fromStdString(sha256).trimmed().toLower();
    if (hash.result().toHex() != expected)
        return KX_ERROR(KXErrorCodeIO, "Error", "The installer's SHA-256 does not match");
    return KX_SUCCEED();
}

std::shared_ptr<const IKXError> KXInstallerLauncher::Launch(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return KX_ERROR(KXErrorCodeIO, "Error", "Failed to open the installer:%s",
                        file.errorString().toStdString().c_str());
    // Four bytes cover the ELF magic; a shorter file gives a shorter head and fails the check
    // below.
    const QByteArray head = file.read(4);
    file.close();
    // Installers made for another system (a Windows one starts with "MZ") cannot run here.
    if (head != QByteArray("\x7f"
                           "ELF",
                           4) &&
        !head.startsWith("#!"))
        return KX_ERROR(KXErrorCodeUnImpl, "Error", "The installer cannot run on this system");
    // Downloads are saved without the executable bit; only the owner gets it.
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner))
        return KX_ERROR(KXErrorCodeIO, "Error", "Failed to make the installer executable");
    // A copy is taken, so the call below runs the starter as it was at this moment.
    const Starter start = starter() ? starter() : Starter(startDetached);
    if (!start(path, {}))
        return KX_ERROR(-1, "Error", "The installer could not be started:%s", path.c_str());
    return KX_SUCCEED();
}

void KXInstallerLauncher::SetStarter(Starter starter_)
{
    starter() = std::move(starter_);
}

} // namespace Kolvex
