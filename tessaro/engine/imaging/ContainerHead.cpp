#include "ContainerHead.h"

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

bool ContainerHead::isJpeg(QByteArrayView head)
{
    return head.startsWith("\xFF\xD8\xFF");
}

bool ContainerHead::isPng(QByteArrayView head)
{
    return head.startsWith("\x89PNG\r\n\x1A\n");
}
