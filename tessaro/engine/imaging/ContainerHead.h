#pragma once

#include <QByteArrayView>

// What the first bytes of a file under a RAW or HEIF name say it holds. Its decoder is given the
// file only when they match: one of zeros or of another kind costs a look at its head, never a
// read through it. A JPEG or PNG under such a name is read as one under its own, and a HEIF
// picture as one under any name.
class ContainerHead
{
public:
    // As many bytes as the signatures need (a file type box names a few brands).
    static constexpr int bytes = 64;

    // A camera RAW container that can carry a preview: the TIFF family (DNG, NEF, CR2, ARW,
    // ORF, RW2, PEF, IIQ, CRW...), RAF, MRW, X3F, and CR3's ISO boxes.
    static bool isRaw(QByteArrayView head);
    // An ISO box file (HEIF) beginning with its file type box.
    static bool isIsoBoxes(QByteArrayView head);
    // An ISO box file whose file type box names, as its major brand or a compatible one, a still
    // picture libheif decodes (HEVC or AV1 coded): read as HEIF whatever its name. Movies and
    // CR3 files name other brands.
    static bool isHeif(QByteArrayView head);
    // A JPEG and a PNG, by the signatures their decoders go by: some exports and phone transfers
    // write one under a RAW or HEIF name.
    static bool isJpeg(QByteArrayView head);
    static bool isPng(QByteArrayView head);
};
