#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class ImageHeader;

// The bytes of a JPEG or PNG walked whole, as their decoder will walk them, before any decoder
// gets them. A header alone can be walked around: a JPEG's real frame may come before the one
// a reader finds, a few hundred bytes of headers may make a progressive decoder hold and go
// through gigabytes, and a PNG's text chunks may unpack to gigabytes. The walk is one pass over
// bytes already in memory; other kinds are not walked.
class DecoderWalk
{
public:
    // The header of bytes in memory (see ImageHeader::read).
    static ImageHeader headerOf(const QByteArray& bytes);

    // Why the bytes must not go to their decoder, for the log; empty when they may.
    // `planned` is the header the caller bounded the picture by: the picture the decoder
    // sizes must be that one, and no frame may claim more pixels. The pixels the decoder gives
    // out are the caller's to bound; what it holds and does besides is bounded here, and
    // `held`, when given, receives what it holds besides them (see DecoderMemory).
    static QString refusal(const QByteArray& bytes, const ImageHeader& planned,
                           std::int64_t* held = nullptr);
};
