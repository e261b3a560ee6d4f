#pragma once

#include <QByteArray>
#include <QString>

class ImageHeader;

// The bytes of a JPEG or PNG walked whole, as their decoder will walk them, before any decoder
// gets them. A header alone can be walked around: a JPEG's real frame may come before the one
// a reader finds, scans may run into thousands, and a PNG's text chunks may unpack to
// gigabytes. The walk is one pass over bytes already in memory; other kinds are not walked.
class DecoderWalk
{
public:
    // The header of bytes in memory (see ImageHeader::read).
    static ImageHeader headerOf(const QByteArray& bytes);

    // Why the bytes must not go to their decoder, for the log; empty when they may.
    // `planned` is the header the caller bounded the picture by: the picture the decoder
    // sizes must be that one, and no frame may claim more pixels.
    static QString refusal(const QByteArray& bytes, const ImageHeader& planned);
};
