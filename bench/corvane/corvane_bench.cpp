// Throughput of the foundation library's hot paths, with the same work done straight on the
// JSON library as the yardstick where there is one.
#include "IKXBase64Codec.h"
#include "IKXData.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Kolvex;
using Clock = std::chrono::steady_clock;

namespace {
// Counts the missed targets; main exits with 1 when any was missed.
int failures = 0;

// Best of several runs, in seconds.
double best(int runs, const std::function<void()>& work)
{
    // Starting at 1e30 means the first run always sets the value. Keeping the minimum discards
    // runs slowed by other load; with zero runs, 1e30 is returned.
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

void verdict(bool met, const char* target)
{
    std::printf("    target %s: %s\n", target, met ? "met" : "MISSED");
    if (!met)
        ++failures;
}

size_t sink = 0; // printed at the end, so no work is optimised away

void base64()
{
    std::printf("base64 (MB/s, best of 5)\n");
    std::mt19937 random(7);
    const size_t sizes[] = {1024, 1024 * 1024, 64 * 1024 * 1024};
    const char* names[] = {"1 KiB", "1 MiB", "64 MiB"};
    std::vector<double> perByteEncode, perByteDecode;
    bool fastEnough = true;
    for (int s = 0; s < 3; ++s) {
        std::string bytes(sizes[s], '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        // Sets each timed run to 64 MiB of input (256 MiB / size / 4): 65536 calls at 1 KiB, 64 at
        // 1 MiB, 1 at 64 MiB.
        const int repeat = std::max<int>(1, int((256u << 20) / sizes[s] / 4));
        // Encoded once outside the timing, so the decode runs measure decoding alone.
        const std::string text = IKXBase64Codec::Encode(bytes);
        const double encode = best(5, [&] {
            for (int r = 0; r < repeat; ++r)
                sink += IKXBase64Codec::Encode(bytes).size();
        });
        const double decode = best(5, [&] {
            for (int r = 0; r < repeat; ++r)
                sink += IKXBase64Codec::Decode(text).size();
        });
        // The floor every call stands on: getting a new result of that size in memory.
        const double fresh = best(5, [&] {
            for (int r = 0; r < repeat; ++r)
                sink += std::string(text.size(), 'x').size();
        });
        // Throughput is counted in unencoded bytes both ways: at 1 MiB this is 1048576 × 64 bytes,
        // about 67.1 MB per run.
        const double mb = double(sizes[s]) * repeat / 1e6;
        std::printf("  %-7s encode %8.0f   decode %8.0f   (a new string of the encoded size: "
                    "%8.0f)\n",
                    names[s], mb / encode, mb / decode, mb / fresh);
        perByteEncode.push_back(encode / (double(sizes[s]) * repeat));
        perByteDecode.push_back(decode / (double(sizes[s]) * repeat));
        // The 1 KiB size is left out of the 1000 MB/s target.
        if (s > 0)
            fastEnough = fastEnough && mb / encode >= 1000 && mb / decode >= 1000;
    }
    verdict(fastEnough, ">= 1000 MB/s both ways at 1 MiB and 64 MiB");
    // Compares the time per byte at 64 MiB with the time at 1 MiB: 1.0 means the same rate at both
    // sizes.
    const double encodeSpread = perByteEncode[2] / perByteEncode[1];
    const double decodeSpread = perByteDecode[2] / perByteDecode[1];
    std::printf("  time per byte, 64 MiB / 1 MiB: encode %.2f, decode %.2f\n", encodeSpread,
                decodeSpread);
    verdict(encodeSpread < 1.5 && decodeSpread < 1.5, "flat per byte (ratio < 1.5)");
}

// The buffer grows to the exact new length on every append; the figure to watch is the time
// per append as the count grows, beside a string that grows geometrically.
void appends()
{
    std::printf("appends of 16 KiB (best of 3)\n");
    const std::string chunk(16 * 1024, 'a');
    const auto* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
    const int counts[] = {2500, 5000, 10000};
    double perAppend[3] = {};
    for (int i = 0; i < 3; ++i) {
        const double seconds = best(3, [&] {
            // Each run starts from an empty buffer, so all runs do the same growth from zero.
            auto data = IKXData::MallocData(0u);
            for (int n = 0; n < counts[i]; ++n)
                data->AppendBytes(bytes, unsigned(chunk.size()));
            sink += data->GetLength();
        });
        const double geometric = best(3, [&] {
            std::string grown;
            for (int n = 0; n < counts[i]; ++n)
                grown.append(chunk);
            sink += grown.size();
        });
        perAppend[i] = seconds / counts[i];
        std::printf("  %5d appends: %8.1f ms (%6.2f us each)   std::string %8.1f ms   ratio %.2f\n",
                    counts[i], seconds * 1e3, perAppend[i] * 1e6, geometric * 1e3,
                    seconds / geometric);
    }
    // If each append copied the whole buffer, quadrupling the count would roughly quadruple the
    // per-append time, which the 1.5 bound would catch.
    const double growth = perAppend[2] / perAppend[0];
    std::printf("  time per append, 10000 / 2500: %.2f\n", growth);
    verdict(growth < 1.5, "linear (per-append time at 10000 within 1.5x of 2500)");
}

std::string makeDocument()
{
    Json::Value root(Json::objectValue);
    Json::Value items(Json::arrayValue);
    // The loop runs until the array holds 9000 objects of five members each, with every third one
    // hidden.
    for (int i = 0; items.size() < 9000; ++i) {
        Json::Value item(Json::objectValue);
        item["id"] = i;
        item["name"] = "file_" + std::to_string(i) + ".jpg";
        item["size"] = Json::Int64(i) * 123457;
        item["ratio"] = i / 7.0;
        item["hidden"] = (i % 3) == 0;
        items.append(item);
    }
    root["items"] = items;
    return Json::writeString(Json::StreamWriterBuilder(), root);
}

void json()
{
    std::printf("JSON (best of 5)\n");
    const std::string text = makeDocument();
    std::printf("  document: %.2f MiB\n", text.size() / 1048576.0);

    const double ourParse = best(5, [&] {
        auto value = IKXJsonReader::ReadJsonString(text, nullptr);
        sink += value->GetSize();
    });
    // The builder and reader are created inside the timed run, so their setup counts against the
    // direct side.
    const double directParse = best(5, [&] {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        Json::String errors;
        reader->parse(text.data(), text.data() + text.size(), &root, &errors);
        sink += root.size();
    });
    // Both documents are parsed once, outside the timing, so the write runs measure serialisation
    // alone.
    auto value = IKXJsonReader::ReadJsonString(text, nullptr);
    Json::Value direct;
    Json::Reader().parse(text, direct);
    const double ourWrite = best(5, [&] { sink += value->ToJsonString().size(); });
    const double directWrite =
        best(5, [&] { sink += Json::writeString(Json::StreamWriterBuilder(), direct).size(); });
    std::printf("  parse: %7.2f ms   direct %7.2f ms   ratio %.2f\n", ourParse * 1e3,
                directParse * 1e3, ourParse / directParse);
    std::printf("  write: %7.2f ms   direct %7.2f ms   ratio %.2f\n", ourWrite * 1e3,
                directWrite * 1e3, ourWrite / directWrite);

    auto small = IKXJsonReader::ReadJsonString(
        R"({"code": 200, "version": "4.5.0", "product_id": "72", "size": 123456,)"
        R"( "notes": "some release notes of moderate length", "enabled": true})",
        nullptr);
    Json::Value smallDirect;
    // The direct copy is parsed from the small value's own output, so both sides look up the same
    // members.
    Json::Reader().parse(small->ToJsonString(), smallDirect);
    // i & 3 cycles through the four keys. "missing" is absent and "version" is a string, so on the
    // direct side only code and size add to the total.
    const std::string keys[] = {"code", "size", "missing", "version"};
    const int lookups = 1000000;
    const double ours = best(5, [&] {
        long total = 0;
        for (int i = 0; i < lookups; ++i)
            total += small->GetValueInt(keys[i & 3]);
        sink += size_t(total);
    });
    const double straight = best(5, [&] {
        long total = 0;
        for (int i = 0; i < lookups; ++i) {
            const std::string& key = keys[i & 3];
            const Json::Value* member = smallDirect.find(key.data(), key.data() + key.size());
            if (member && member->isInt())
                total += member->asInt();
        }
        sink += size_t(total);
    });
    std::printf("  10^6 GetValueInt: %6.1f ms   direct %6.1f ms   ratio %.2f\n", ours * 1e3,
                straight * 1e3, ours / straight);
    verdict(ours / straight <= 1.5, "key getters within 1.5x of direct access");
}
} // namespace

int main()
{
    // Line buffering prints each line as soon as it is written, even when the output is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    base64();
    appends();
    json();
    std::printf("(checksum %zu)\n", sink);
    return failures == 0 ? 0 : 1;
}
