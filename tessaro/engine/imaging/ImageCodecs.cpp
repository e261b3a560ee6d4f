/*
 * Finds the codec module with dlopen on the first call that needs it and forwards decode to its
 * single entry point. The error kind the module returns is turned back into an exception. module()
 * keeps what it found in a function-local static, so candidatePaths is searched at most once per
 * process. A failed search is logged once and leaves decode null for the rest of the run.
 * moduleLoaded lets loaded() answer without starting the load.
 */
#include "ImageCodecs.h"

#include "ImagingLog.h"
#include "codecs/ImageCodecAbi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <new>
#include <stdexcept>

#include <dlfcn.h>

namespace {

// A null decode means no usable module was found.
struct Module
{
    ImageCodecAbi::DecodeFn decode = nullptr;
};

// Set only once a module passes the version check; read by loaded() without touching the static
// below.
std::atomic_bool moduleLoaded{false};

// The module is never unloaded: the codecs keep global state of their own.
const Module& module()
{
    static const Module loaded = [] {
        Module found;
        QStringList tried;
        for (const QString& path : ImageCodecs::candidatePaths()) {
            if (!QFileInfo(path).isFile())
                continue;
            // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here and
            // the next path is tried. RTLD_LOCAL keeps the module's symbols out of the global
            // namespace.
            void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                tried << QStringLiteral("%1 (%2)").arg(path, QString::fromLocal8Bit(::dlerror()));
                continue;
            }
            const auto version = reinterpret_cast<ImageCodecAbi::VersionFn>(
                ::dlsym(handle, "tessaroCodecAbiVersion"));
            const auto decode =
                reinterpret_cast<ImageCodecAbi::DecodeFn>(::dlsym(handle, "tessaroCodecDecode"));
            // A module whose version differs, or that lacks the decode entry, is closed and
            // skipped.
            if (!version || version() != ImageCodecAbi::version || !decode) {
                tried << QStringLiteral("%1 (not this build's module)").arg(path);
                ::dlclose(handle);
                continue;
            }
            // The handle is never closed, so this pointer stays valid for the life of the process.
            found.decode = decode;
            moduleLoaded = true;
            return found;
        }
        // When no candidate existed on disk, tried is empty and the log lists every path looked at
        // instead.
        imagingLog(QStringLiteral("[ImageCodecs]: image codec module not loaded, tried: %1")
                       .arg(tried.isEmpty()
                                ? ImageCodecs::candidatePaths().join(QStringLiteral(", "))
                                : tried.join(QStringLiteral(", "))));
        return found;
    }();
    return loaded;
}

// Raises again what the module caught, as the codecs would have raised it.
void raise(int kind, const char* message)
{
    // codecError becomes a cv::Exception, outOfMemory a std::bad_alloc, and any other kind a
    // std::runtime_error carrying the module's message.
    switch (kind) {
    case ImageCodecAbi::codecError:
        throw cv::Exception(cv::Error::StsError, message, "ImageCodecs", __FILE__, __LINE__);
    case ImageCodecAbi::outOfMemory:
        throw std::bad_alloc();
    default:
        throw std::runtime_error(message);
    }
}

QString programFolder()
{
    // The running executable, through Linux's /proc link; empty when it cannot be resolved, and
    // then no program-relative path is tried.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return self.isEmpty() ? QString() : QFileInfo(self).absolutePath();
}

} // namespace

QStringList ImageCodecs::candidatePaths()
{
    const QString name = QStringLiteral(TESSARO_CODEC_MODULE_NAME);
    QStringList paths;
    const QString folder = programFolder();
    if (!folder.isEmpty())
        paths << QDir::cleanPath(folder + QStringLiteral("/../lib/") + name)
              << QDir::cleanPath(folder + QLatin1Char('/') + name);
    const QString built = QStringLiteral(TESSARO_CODEC_MODULE_BUILD_PATH);
    // The build path is left out when it equals a path already listed, so it is never tried twice.
    if (!paths.contains(built))
        paths << built;
    return paths;
}

bool ImageCodecs::available()
{
    return module().decode != nullptr;
}

bool ImageCodecs::loaded()
{
    // Does not start a load, unlike available().
    return moduleLoaded;
}

cv::Mat ImageCodecs::decode(const cv::Mat& bytes, int flags)
{
    const Module& codecs = module();
    cv::Mat out;
    // No module, or no bytes: an empty matrix and no exception.
    if (!codecs.decode || bytes.empty())
        return out;
    // The entry takes one pointer and a length, so a matrix that is not continuous (a region of a
    // larger one) is first copied into one block.
    const cv::Mat flat = bytes.isContinuous() ? bytes : bytes.clone();
    // Zeroed, so a message the module leaves unwritten reads as empty. Its size is passed with it.
    char message[512] = {};
    const int kind = codecs.decode(flat.ptr<unsigned char>(), flat.total() * flat.elemSize(), flags,
                                   &out, message, sizeof message);
    if (kind != ImageCodecAbi::ok)
        raise(kind, message);
    return out;
}
