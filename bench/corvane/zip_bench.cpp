// Compression through the foundation library beside zlib called directly, and the memory a
// large file takes to compress.
//   corvane_zip_bench            buffers of 16 MiB
//   corvane_zip_bench steady     the same with the allocator keeping freed memory, so neither
//                                side pays for first touches of fresh pages
//   corvane_zip_bench large N    compresses an N MiB file and prints the peak memory
#include "IKXData.h"
#include "IKXError.h"
#include "IKXZipCompression.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Kolvex;
using Clock = std::chrono::steady_clock;

namespace {

double best(int runs, const std::function<void()>& work)
{
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

// Text-like bytes: words from a small vocabulary, so they compress about as prose does.
std::vector<uint8_t> compressible(size_t size)
{
    // Twelve short words picked from a fixed seed: each call with the same size returns the same
    // bytes.
    static const char* words[] = {"duplicate ", "folder ", "image ", "the ", "of ",    "scan ",
                                  "group ",     "copy ",   "size ",  "and ", "photo ", "cloud "};
    std::mt19937 random(3);
    std::vector<uint8_t> bytes;
    // Reserves 16 extra bytes because the last word can pass the size by up to its own length (ten
    // for "duplicate "), before resize trims the vector back to size.
    bytes.reserve(size + 16);
    while (bytes.size() < size) {
        const char* word = words[random() % 12];
        bytes.insert(bytes.end(), word, word + std::strlen(word));
    }
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> randomBytes(size_t size)
{
    // Seeded random bytes hardly compress, so they test the case where the output is about as
    // large as the input.
    std::mt19937 random(5);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

long peakKiB()
{
    // VmHWM is the peak resident size in kB; atol skips the spaces after the six-character prefix,
    // and -1 comes back when the line is missing.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

int buffers()
{
    int failures = 0;
    const size_t size = 16 << 20;
    std::printf("CompressData / UncompressData on 16 MiB beside compress2 / uncompress "
                "(ms, best of 3)\n");
    // For each of the two inputs, tries levels 1, -1 (zlib's default) and 9; failures counts the
    // cases that miss the time target or whose round trip differs.
    for (const bool text : {true, false}) {
        const std::vector<uint8_t> input = text ? compressible(size) : randomBytes(size);
        const auto data = IKXData::MallocData(input.data(), unsigned(input.size()));
        for (const int level : {1, -1, 9}) {
            std::shared_ptr<IKXData> packed;
            const double ours =
                best(3, [&] { packed = IKXZipCompression::CompressData(data, level, nullptr); });
            // zlib called directly gets its output block inside the timing too, as any caller
            // that wants a new result must.
            std::unique_ptr<uint8_t[]> direct;
            uLongf directLength = 0;
            const double straight = best(3, [&] {
                // compressBound is zlib's worst-case output size, so compress2 cannot run out of
                // room; directLength goes in as the capacity and comes back as the real length.
                direct.reset(new uint8_t[compressBound(uLong(size))]);
                directLength = compressBound(uLong(size));
                compress2(direct.get(), &directLength, input.data(), uLong(size), level);
            });
            std::shared_ptr<IKXData> back;
            const double oursBack =
                best(3, [&] { back = IKXZipCompression::UncompressData(packed, nullptr); });
            std::unique_ptr<uint8_t[]> unpacked;
            const double straightBack = best(3, [&] {
                // The original size is known, so the output block is exactly 16 MiB.
                unpacked.reset(new uint8_t[size]);
                uLongf length = uLongf(size);
                uncompress(unpacked.get(), &length, direct.get(), directLength);
            });
            // A null result, a wrong length or any differing byte counts as a mismatch.
            const bool same = back && back->GetLength() == size &&
                              std::memcmp(back->GetBytes(), input.data(), size) == 0;
            std::printf("  %-12s level %2d  compress %7.1f vs %7.1f (%+5.1f%%)  "
                        "uncompress %6.1f vs %6.1f (%+5.1f%%)  ratio %.3f%s\n",
                        text ? "compressible" : "random", level, ours * 1e3, straight * 1e3,
                        (ours / straight - 1) * 100, oursBack * 1e3, straightBack * 1e3,
                        (oursBack / straightBack - 1) * 100,
                        double(packed->GetLength()) / double(size), same ? "" : "  MISMATCH");
            // Small absolute times are noise-bound: 2 ms of slack on top of the 10%.
            const bool near =
                ours <= straight * 1.1 + 0.002 && oursBack <= straightBack * 1.1 + 0.002;
            if (!near || !same)
                ++failures;
        }
    }
    std::printf("    target within 10%% of direct zlib: %s\n", failures ? "MISSED" : "met");
    return failures;
}

int largeFile(int mebibytes)
{
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The process id in the name keeps concurrent runs from sharing files; the inner block closes
    // the stream, so the file is complete before compression starts.
    const std::string in = folder + "/corvane_zip_bench_" + std::to_string(::getpid()) + ".in";
    const std::string out = in + ".z";
    {
        std::ofstream file(in, std::ios::binary);
        const std::vector<uint8_t> chunk = compressible(1 << 20);
        for (int i = 0; i < mebibytes; ++i)
            file.write(reinterpret_cast<const char*>(chunk.data()), std::streamsize(chunk.size()));
    }
    // Measured after the input is written, so the printed rise covers only the compression.
    const long before = peakKiB();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    const auto start = Clock::now();
    // The result arrives through a callback. The mutex and condition variable hold this thread
    // until done is set; ok needs a non-null error that reports success.
    IKXZipCompression::CompressLargeFile(in, out, IKXZipCompression::CLDefCompression, nullptr,
                                         [&](std::shared_ptr<const IKXError> error) {
                                             std::lock_guard lock(mutex);
                                             ok = error && error->Succeed();
                                             done = true;
                                             finished.notify_one();
                                         });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long after = peakKiB();
    std::remove(in.c_str());
    std::remove(out.c_str());
    // Multiplying by 1.048576 turns MiB into MB: 64 MiB in 2 s gives 33.6 MB/s. The rise is zero
    // when compression stays under the earlier peak.
    std::printf("  CompressLargeFile %4d MiB: %6.2f s, %6.1f MB/s, peak memory %ld KiB "
                "(%+ld KiB while compressing)%s\n",
                mebibytes, seconds, double(mebibytes) * 1.048576 / seconds, after, after - before,
                ok ? "" : "  FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 2 && std::strcmp(argv[1], "steady") == 0) {
        // Raising both thresholds to 1 GiB keeps blocks below that size on the heap and stops
        // freed memory from being returned to the system, so later buffers reuse pages already
        // touched.
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    // Any other arguments run the buffer comparison, whose exit code is its failure count.
    if (argc == 3 && std::strcmp(argv[1], "large") == 0)
        return largeFile(std::atoi(argv[2]));
    return buffers();
}
