#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <map>

class ImageFile;

// An open ImageFile read where a decoder asks, and no further: RAW and HEIF decoders jump to
// the parts they need (a directory, an embedded preview) and never need the rest. Small reads
// are served from a window read ahead, large ones go straight to the caller's memory.
//
// Every read first checks the cancel flag and how much was read so far: once cancelled, or
// once the reads would pass the cap, nothing more is read and every read gives nothing.
class ImageFileStream
{
public:
    static constexpr qint64 windowBytes = 8192;

    ImageFileStream(ImageFile& file, qint64 cap, const std::atomic_bool* cancelled);

    // Up to `count` bytes from the position on, which moves past them; fewer past the size the
    // file had when it was opened, none once stopped.
    qint64 read(char* into, qint64 count);
    // The bytes from `offset` on, the position left as it was; for a look at the head.
    qint64 peek(qint64 offset, char* into, qint64 count);
    void seek(qint64 position) { m_position = std::max<qint64>(0, position); }
    qint64 position() const { return m_position; }
    qint64 size() const { return m_size; }

    // No more is read: cancelled, the cap reached (logged), a read failed or came short of
    // the file's size (logged), or stop() was called. What the reader made of the bytes is not
    // to be used.
    bool stopped() const { return m_stopped; }
    // For a reader that found fewer bytes than the file said it held.
    void stop() { m_stopped = true; }
    bool cancelled() const;
    const std::atomic_bool* cancelFlag() const { return m_cancelled; }
    // What was read from the file itself so far.
    qint64 bytesRead() const { return m_bytesRead; }

    // From now on every byte read from the file is kept, and a later read of it is served from
    // memory: for a decoder that asks for the same parts again (libheif reads a picture's data
    // when it opens the file, then again to decode it). What is kept stays within the cap.
    void keepWhatIsRead() { m_keeps = true; }

private:
    // `count` bytes at `offset` from the file, within the cap.
    qint64 fetch(qint64 offset, char* into, qint64 count);
    // As fetch, but once keeping, kept bytes come from memory and those read are kept.
    qint64 fetchOnce(qint64 offset, char* into, qint64 count);

    ImageFile& m_file;
    const qint64 m_cap;
    const std::atomic_bool* m_cancelled;
    const qint64 m_size;
    qint64 m_position = 0;
    qint64 m_bytesRead = 0;
    bool m_stopped = false;
    bool m_keeps = false;
    // The kept bytes by offset, in runs that never overlap.
    std::map<qint64, QByteArray> m_kept;
    char m_window[windowBytes];
    qint64 m_windowStart = 0;
    qint64 m_windowLength = 0;
};
