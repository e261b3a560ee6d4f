#include "TestImages.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

cv::Mat TestImages::photo(int width, int height, int seed)
{
    cv::RNG rng(uint64(seed) * 7919 + 17);
    const cv::Scalar from(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    const cv::Scalar to(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
    cv::Mat image(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const double t = double(y) / std::max(1, height - 1);
        image.row(y).setTo(from * (1 - t) + to * t);
    }
    const int unit = std::max(1, std::min(width, height) / 10);
    for (int k = 0; k < 24; ++k) {
        const cv::Point centre(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        if (k % 2 == 0)
            cv::circle(image, centre, rng.uniform(unit / 2 + 1, 2 * unit + 2), colour, cv::FILLED,
                       cv::LINE_AA);
        else
            cv::rectangle(image,
                          cv::Rect(centre.x, centre.y, rng.uniform(1, 3 * unit + 2),
                                   rng.uniform(1, 3 * unit + 2)),
                          colour, cv::FILLED);
    }
    return image;
}

QByteArray TestImages::encode(const cv::Mat& image, const char* extension, int jpegQuality)
{
    std::vector<uchar> bytes;
    cv::imencode(extension, image, bytes, {cv::IMWRITE_JPEG_QUALITY, jpegQuality});
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray TestImages::redGif()
{
    static const unsigned char gif[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, // header
        0xff, 0x00, 0x00, 0x00, 0x00, 0x00,                                           // palette
        0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,                   // image
        0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};                                          // pixels
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}
