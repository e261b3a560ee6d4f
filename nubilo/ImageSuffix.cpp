/*
 * Decides from a file name alone whether the file counts as an image, by looking up the
 * lower-cased text after the last dot in a fixed set of suffixes built on first use.
 */
#include "ImageSuffix.h"

#include <QSet>

bool ImageSuffix::isImageSuffix(const QString& name)
{
    static const QSet<QString> suffixes = {
        "png",  "jpg", "jpeg", "bmp", "tga", "jp2", "jpg2000", "tif", "tiff", "webp", "hdr",
        "arw",  "bay", "bur",  "ccr", "crw", "cr2", "cr3",     "dcr", "dng",  "drw",  "erf",
        "fff",  "iiq", "k25",  "kdc", "mef", "mrw", "mos",     "nef", "nrw",  "orf",  "pef",
        "pff",  "prw", "raf",  "ra",  "rwl", "rw2", "sr2",     "srf", "srw",  "x3f",  "heic",
        "heif", "pcx", "pic",  "raw", "jif", "svg", "lic",     "eps", "sai",  "sgi",  "emf",
        "ico",  "psd", "icns", "cur", "wmf", "xbm", "pict",    "gif", "jpc"};
    // A name without a dot is never an image. "photo.JPG" gives "jpg" and passes, while
    // "a.jpg.zip" gives "zip" and fails.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && suffixes.contains(name.mid(dot + 1).toLower());
}
