#include "ContainerHead.h"

#include <algorithm>
#include <iterator>

bool ContainerHead::isRaw(QByteArrayView head)
{
    // "II" and "MM" are the byte orders of TIFF and of the makers' variants of it (ORF's "IIRO",
    // RW2's "IIU", CRW's heap, Phase One's "IIII"), all read as TIFF first.
    return head.startsWith("II") || head.startsWith("MM") || head.startsWith("FUJIFILM") ||
           head.startsWith(QByteArrayView("\0MRM", 4)) || head.startsWith("FOVb") ||
           isIsoBoxes(head);
}

bool ContainerHead::isIsoBoxes(QByteArrayView head)
{
    return head.size() >= 12 && head.sliced(4, 4) == "ftyp";
}

bool ContainerHead::isHeif(QByteArrayView head)
{
    if (!isIsoBoxes(head) || head.size() < 16)
        return false;
    static const char* const stills[] = {"heic", "heix", "heim", "heis", "mif1", "mif2", "avif"};
    const auto still = [](QByteArrayView brand) {
        return std::any_of(std::begin(stills), std::end(stills),
                           [brand](const char* name) { return brand == QByteArrayView(name, 4); });
    };
    if (still(head.sliced(8, 4)))
        return true;
    // The compatible brands follow the minor version, to the box's end.
    const qint64 boxBytes = (qint64(quint8(head[0])) << 24) | (quint8(head[1]) << 16) |
                            (quint8(head[2]) << 8) | quint8(head[3]);
    const qint64 end = std::min<qint64>(boxBytes, head.size());
    for (qint64 at = 16; at + 4 <= end; at += 4)
        if (still(head.sliced(at, 4)))
            return true;
    return false;
}

bool ContainerHead::isJpeg(QByteArrayView head)
{
    return head.startsWith("\xFF\xD8\xFF");
}

bool ContainerHead::isPng(QByteArrayView head)
{
    return head.startsWith("\x89PNG\r\n\x1A\n");
}
