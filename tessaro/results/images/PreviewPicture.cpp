#include "PreviewPicture.h"

#include "ImageHelpers.h"
#include "TConstants.h"
#include "TImageRead.h"

namespace {

// A box not laid out yet still gets a picture of some use, never a decode at full size.
constexpr int smallestBox = 64;

} // namespace

bool PreviewPicture::needsDecode(const QString& path, const QSize& box) const
{
    if (held.image.isNull() || path != held.path)
        return true;
    if (held.complete || box.isEmpty())
        return false;
    return held.image.size().scaled(box, Qt::KeepAspectRatio).width() > held.image.width();
}

PreviewPicture::Decoded PreviewPicture::decode(const QString& path, int type, const QSize& box,
                                               const std::atomic_bool& cancelled)
{
    Decoded decoded;
    decoded.path = path;
    if (type == CategoryImage) {
        const QSize target = box.expandedTo(QSize(smallestBox, smallestBox));
        // A RAW or HEIF file only through the preview it embeds (see TImageRead::embedsPreview).
        if (!TImageRead::embedsPreview(path)) {
            QSize full;
            decoded.image = readImageWithin(path, target, &full, cancelled);
            // Without its own size the picture is taken as it is: no decode again for it.
            decoded.complete = !decoded.image.isNull() &&
                               (!full.isValid() || decoded.image.width() >= full.width());
        }
        if (decoded.image.isNull() && !cancelled.load()) {
            int width = 0;
            int height = 0;
            decoded.image = TImageRead::instance()->readQImage(path, width, height, &cancelled);
            decoded.complete = true;
        }
    }
    if (cancelled.load())
        return {path, QImage(), false};
    if (decoded.image.isNull()) {
        decoded.image = fileIconImage(path);
        decoded.complete = true;
    }
    return decoded;
}
