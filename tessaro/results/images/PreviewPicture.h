#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// The picture of the result window's preview. A file is decoded once, at the size it is shown
// (a JPEG read reduced by its decoder); while the preview changes size that picture is
// rescaled, and it is decoded again only when the preview outgrows a reduced read.
class PreviewPicture
{
public:
    struct Decoded
    {
        QString path;
        QImage image;
        // Nothing larger can be had: the picture at its own size, a capped read, an icon.
        bool complete = false;
    };

    // Whether showing `path` in a box of `box` needs a decode: another file, nothing held yet,
    // or a reduced picture that the box would show enlarged.
    bool needsDecode(const QString& path, const QSize& box) const;
    void take(const Decoded& decoded) { held = decoded; }
    const QString& path() const { return held.path; }
    const QImage& image() const { return held.image; }

    // The picture of a file for a box: an image (CategoryImage) read reduced to the box, then by
    // the fuller reader (what Qt cannot read, and RAW and HEIF files straight away; capped in
    // size); any other file, or an image nothing can read, its icon. Any thread may call it. Once
    // `cancelled` is set the file is read no further and the picture is null.
    static Decoded decode(const QString& path, int type, const QSize& box,
                          const std::atomic_bool& cancelled);

private:
    Decoded held;
};
