// Writes the pictures whose reading cost bench/hostile/costs.sh measures, into DIR:
//
//   tessaro_cost_pictures DIR
//
// Small files that ask a decoder for much: a progressive JPEG of 100 megapixels in under 1 MB
// (10 scans at 4:2:0), a baseline header claiming 100 megapixels, RAW files (DNG) holding such
// a JPEG, a 64 x 64 preview stating 10000 x 10000 and a preview said to be 500 MB long in a
// sparse file. Progressive frames made by hand, with one-bit codes and runs of empty blocks,
// each refused: 100 megapixels at 4:4:4 in 55 scans and no data (Huffman- and arithmetic-
// coded), 100 megapixels in four components with the bits of their DC alone (also in a DNG),
// 335 megapixels arithmetic-coded in one scan or 55, and 335 or 256 megapixels with bits of
// their DC alone (2 and 10 MB). Arithmetic-coded pictures of 100 megapixels whose every block
// holds one coefficient at the end of its band. And pictures that must be read: cameras'
// full-size previews of 45 and 60 megapixels (in a DNG and as plain files), 16-megapixel
// progressive photos in 10 and 62 scans, valid scripts of many scans (66 of 640 x 480, 66 of a
// flat 50 megapixels), a panorama of 14000 x 8000 of about 18 MB, progressive skies of 24 to
// 144 megapixels (4:4:4 and 4:2:0, one an optimiser's lossless copy, one arithmetic-coded), PNGs
// with a 20 MB private chunk, 20 MB of metadata or 1100 texts, flat PNGs of 64 to 100
// megapixels in a few hundred kilobytes, an interlaced 16-bit PNG of 1000000 x 100, and PNGs
// of 1000 x 1000 whose compressed data goes on after the last row with 2 or 8 GB of zeros. A flat
// 100 megapixels in three full components and 64 scans (also in a DNG) costs more than its data
// backs, and may be refused.
#include "HostilePictures.h"
#include "TestImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

namespace {

bool write(const QDir& dir, const QString& name, const QByteArray& bytes, qint64 size = -1)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && (size < 0 || file.resize(size));
}

// A DNG holding the preview, its raw data a hole in a sparse file.
bool writeDng(const QDir& dir, const QString& name, const QByteArray& preview, int width,
              int height, qint64 statedLength = -1)
{
    const QByteArray head = TestImages::dngHead(preview, width, height, 6000, 4000, statedLength);
    const qint64 size = std::max(TestImages::dngBytes(head, 6000, 4000),
                                 head.size() + statedLength + (qint64(1) << 20));
    return write(dir, name, head, size);
}

// A photo-like picture with grain, which costs a JPEG its data as a real photo does.
cv::Mat grainy(int width, int height)
{
    cv::Mat picture = TestImages::photo(width, height, 11);
    cv::Mat grain(picture.size(), picture.type());
    cv::randn(grain, cv::Scalar::all(0), cv::Scalar::all(10));
    picture += grain;
    return picture;
}

QByteArray progressive(const cv::Mat& picture)
{
    std::vector<uchar> out;
    cv::imencode(".jpg", picture, out,
                 {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_QUALITY, 90});
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(app.arguments()[1]);
    QDir().mkpath(dir.path());
    bool ok = true;

    const cv::Mat flat(10000, 10000, CV_8UC3, cv::Scalar(90, 130, 170));
    const QByteArray scans64 = TestImages::progressiveJpeg(flat, 64, true);
    ok = ok && write(dir, "progressive_100mp_64scans.jpg", scans64);
    ok = ok && writeDng(dir, "progressive_100mp_64scans.dng", scans64, 10000, 10000);
    ok = ok && write(dir, "progressive_100mp_420.jpg", progressive(flat));
    const QByteArray claim = HostilePictures::frameClaiming(10000, 10000, false);
    ok = ok && write(dir, "baseline_claim_100mp.jpg", claim);
    ok = ok && writeDng(dir, "baseline_claim_100mp.dng", claim, 10000, 10000);

    // Progressive frames made by hand, with one-bit codes and runs of empty blocks: a few
    // hundred bytes, or the DC bits alone, for hundreds of megapixels.
    using Hostile = HostilePictures;
    const QList<QPair<int, int>> full3{{1, 1}, {1, 1}, {1, 1}};
    const QList<QPair<int, int>> full4{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
    for (const bool arithmetic : {false, true}) {
        const QString coder = arithmetic ? QStringLiteral("_arithmetic") : QString();
        ok = ok && write(dir, "hand_100mp_444_55scans" + coder + ".jpg",
                         Hostile::handMade(10000, 10000, full3, arithmetic,
                                           Hostile::bandedScript(3, 18), Hostile::Data::None));
    }
    ok = ok && write(dir, "hand_335mp_444_arithmetic.jpg",
                     Hostile::handMade(18300, 18300, full3, true, Hostile::dcScript(3, 0),
                                       Hostile::Data::None));
    ok = ok && write(dir, "hand_335mp_444_55scans_arithmetic.jpg",
                     Hostile::handMade(18300, 18300, full3, true, Hostile::bandedScript(3, 18),
                                       Hostile::Data::None));
    const QByteArray dc4 = Hostile::handMade(10000, 10000, full4, false,
                                             Hostile::bandedScript(4, 1), Hostile::Data::Least);
    ok = ok && write(dir, "hand_100mp_4comp_dc.jpg", dc4);
    ok = ok && writeDng(dir, "hand_100mp_4comp_dc.dng", dc4, 10000, 10000);
    ok = ok && write(dir, "hand_335mp_444_dc.jpg",
                     Hostile::handMade(18300, 18300, full3, false, Hostile::dcScript(3, 0),
                                       Hostile::Data::Least));
    // Arithmetic-coded, every block holding one coefficient at the end of its band: a walk of
    // 63 coefficients a block for about a bit.
    for (const auto& [sampling, progressive] :
         {std::pair{444, false}, std::pair{420, false}, std::pair{420, true}})
        ok = ok &&
             write(dir,
                   QStringLiteral("last_coefficient_100mp_%1%2_arithmetic.jpg")
                       .arg(sampling)
                       .arg(progressive ? "_progressive" : ""),
                   TestImages::oneCoefficientJpeg(
                       10000, 10000,
                       {.sampling = sampling, .progressive = progressive, .arithmetic = true}, 63));
    ok = ok && write(dir, "hand_256mp_4comp_dc5.jpg",
                     Hostile::handMade(16000, 16000, full4, false, Hostile::dcScript(4, 4),
                                       Hostile::Data::Least));

    const QByteArray small = TestImages::encode(TestImages::photo(64, 64, 2), ".jpg");
    ok = ok && writeDng(dir, "preview_stated_10000.dng", small, 10000, 10000);
    ok = ok && writeDng(dir, "preview_said_500mb.dng", small, 64, 64, qint64(500) << 20);

    for (const auto& [width, height] : {std::pair{8256, 5504}, std::pair{9504, 6336}}) {
        const QByteArray preview = TestImages::encode(grainy(width, height), ".jpg", 85);
        const QString name = QStringLiteral("preview_%1x%2").arg(width).arg(height);
        ok = ok && write(dir, name + ".jpg", preview);
        ok = ok && writeDng(dir, name + ".dng", preview, width, height);
    }
    const cv::Mat photo16 = grainy(4608, 3456);
    ok = ok && write(dir, "photo_16mp_10scans.jpg", progressive(photo16));
    ok = ok && write(dir, "photo_16mp_62scans.jpg", TestImages::progressiveJpeg(photo16, 62));
    ok = ok && write(dir, "panorama_14000x8000.jpg", progressive(grainy(14000, 8000)));
    ok = ok &&
         write(dir, "scans66.jpg", TestImages::progressiveJpeg(TestImages::photo(640, 480, 3), 66));
    // Progressive photos as the standard tools write them: many coefficients for little data.
    using Layout = TestImages::JpegLayout;
    ok = ok && write(dir, "sky_24mp_444_progressive.jpg",
                     TestImages::skyJpeg(6000, 4000, Layout{.sampling = 444, .progressive = true}));
    ok = ok && write(dir, "sky_50mp_444_lossless_progressive.jpg",
                     TestImages::progressiveCopy(
                         TestImages::skyJpeg(8660, 5774, Layout{.sampling = 444})));
    ok = ok &&
         write(dir, "sky_50mp_420_arithmetic.jpg",
               TestImages::skyJpeg(8660, 5774, Layout{.progressive = true, .arithmetic = true}));
    ok = ok && write(dir, "sky_100mp_420_progressive.jpg",
                     TestImages::skyJpeg(10000, 10000, Layout{.progressive = true}));
    ok = ok && write(dir, "sky_30000x4000_progressive.jpg",
                     TestImages::skyJpeg(30000, 4000, Layout{.progressive = true}));
    ok =
        ok && write(dir, "sky_14000x8000_444_progressive.jpg",
                    TestImages::skyJpeg(14000, 8000, Layout{.sampling = 444, .progressive = true}));
    ok =
        ok && write(dir, "sky_30000x4000_444_progressive.jpg",
                    TestImages::skyJpeg(30000, 4000, Layout{.sampling = 444, .progressive = true}));
    // Its decoder holds more than the whole budget: it runs alone.
    ok = ok &&
         write(dir, "sky_12000x12000_444_progressive.jpg",
               TestImages::skyJpeg(12000, 12000, Layout{.sampling = 444, .progressive = true}));
    ok = ok && write(dir, "flat_50mp_66scans.jpg",
                     TestImages::progressiveJpeg(
                         cv::Mat(5774, 8660, CV_8UC3, cv::Scalar(90, 130, 170)), 66, true));

    ok = ok && write(dir, "private_chunk_20mb.png",
                     HostilePictures::pngWithChunks("prVt", 1, QByteArray(20 << 20, 'x')));
    ok = ok && write(dir, "xmp_20mb.png",
                     HostilePictures::pngWithChunks("iTXt", 1,
                                                    QByteArray("XML:com.adobe.xmp\0\0\0\0\0", 22) +
                                                        QByteArray(20 << 20, ' ')));
    ok = ok && write(dir, "texts_1100.png", HostilePictures::pngWithText("tEXt", 1100, 40));
    for (const auto& [width, height] : {std::pair{10000, 10000}, std::pair{9000, 11000},
                                        std::pair{8000, 8000}, std::pair{30000, 3000}})
        ok = ok && write(dir, QStringLiteral("flat_%1x%2.png").arg(width).arg(height),
                         TestImages::flatPng(width, height, cv::Scalar(90, 130, 170), false));
    // Rows of 6 MB in its last pass, which a piece of its data unpacks to several of.
    ok = ok && write(dir, "flat_1000000x100_interlaced_16bit.png",
                     TestImages::flatPng(1000000, 100, cv::Scalar(90, 130, 170), true, 16));
    const QByteArray photoPng = TestImages::encode(TestImages::photo(1000, 1000, 4), ".png");
    for (const int gigabytes : {2, 8})
        ok = ok && write(dir, QStringLiteral("png_%1gb_after_rows.png").arg(gigabytes),
                         TestImages::pngWithDataAfterRows(photoPng, qint64(gigabytes) << 30));
    return ok ? 0 : 1;
}
