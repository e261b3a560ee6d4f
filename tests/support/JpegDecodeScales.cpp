/*
 * Defines jpeg_start_decompress with default visibility so the decoders reach it before libjpeg's.
 * It forwards each call to the next definition, found through dlsym(RTLD_NEXT), then appends the
 * sizes and scale to a mutex-guarded list that seen copies and clear empties.
 */
#include "JpegDecodeScales.h"

#include <QMutex>

#include <cstdio>

#include <dlfcn.h>
#include <jpeglib.h>

namespace {

QMutex mutex;
QList<JpegDecodeScales::Decode> decodes;

} // namespace

QList<JpegDecodeScales::Decode> JpegDecodeScales::seen()
{
    const QMutexLocker lock(&mutex);
    return decodes;
}

void JpegDecodeScales::clear()
{
    const QMutexLocker lock(&mutex);
    decodes.clear();
}

// Visible, as the program builds with hidden symbols: the decoders must find it.
#pragma GCC visibility push(default)
extern "C" boolean jpeg_start_decompress(j_decompress_ptr info)
{
    static const auto real =
        reinterpret_cast<boolean (*)(j_decompress_ptr)>(dlsym(RTLD_NEXT, "jpeg_start_decompress"));
    // Noted only after the real call, because libjpeg works out output_width and output_height
    // while starting the decompression.
    const boolean started = real(info);
    const QMutexLocker lock(&mutex);
    decodes.append({QSize(int(info->image_width), int(info->image_height)),
                    QSize(int(info->output_width), int(info->output_height)), int(info->scale_num),
                    int(info->scale_denom)});
    return started;
}
#pragma GCC visibility pop
