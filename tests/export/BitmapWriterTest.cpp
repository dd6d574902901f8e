/*
 * Compares the output of the 32-bit bitmap encoder and of the file writer with known bytes.
 * SmallPicture and kSmallFile are a pair, the picture and the exact file it must become, so
 * neither may change alone. Pattern supplies larger pictures, which Qt's own BMP reader reads back
 * as an independent check. Bad arguments must yield an empty vector from the encoder, and paths
 * that cannot be written must yield false from the writer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "export/BitmapWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 3 x 2 pixels: top row (1,2,3) (4,5,6) (7,8,9), bottom row (10,11,12)
// (13,14,15) (16,17,18) as red, green, blue.
QImage SmallPicture(QImage::Format format = QImage::Format_RGB32)
{
    // qRgb sets alpha to 255, so every pixel is opaque and the conversion to ARGB32 or RGB888
    // loses nothing: one expected file serves all formats.
    QImage image(3, 2, QImage::Format_RGB32);
    int v = 1;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x, v += 3)
            image.setPixel(x, y, qRgb(v, v + 1, v + 2));
    return image.convertToFormat(format);
}

// Size 78 is 54 header bytes plus 2 rows of 3 pixels at 4 bytes each (24). Rows of 4-byte pixels
// need no padding.
const Bytes kSmallFile = {
    // file header: "BM", size 78, 0, 0, pixels at 54
    'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
    // information header: 40, width 3, height 2, 1 plane, 32 bits,
    // uncompressed, 24 bytes of pixels, resolutions, colours 0
    40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 24, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // bottom row first, blue green red 0
    12, 11, 10, 0, 15, 14, 13, 0, 18, 17, 16, 0,
    3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0,
};

Bytes ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// A picture whose every pixel differs from its neighbours.
QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y) & 0xFF, (y * 11 + 3 * x) & 0xFF, (x ^ y) & 0xFF));
    return image;
}

} // namespace

TEST(EncodeBitmap32, ExactBytesBottomRowFirst)
{
    const QImage image = SmallPicture();
    EXPECT_EQ(EncodeBitmap32(3, 2, image.constBits(), static_cast<std::size_t>(image.bytesPerLine())),
              kSmallFile);

    // Rows farther apart than their pixels (the alpha byte is not written).
    std::vector<std::uint8_t> padded(2 * 20, 0xEE);
    // Each 20-byte row holds 12 bytes of pixels and 8 of 0xEE filler, so an encoder that ignored
    // the row distance would copy filler into the file.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const QRgb c = image.pixel(x, y);
            const std::uint32_t word = c | 0xFF000000u;
            std::memcpy(&padded[static_cast<std::size_t>(y * 20 + x * 4)], &word, 4);
        }
    EXPECT_EQ(EncodeBitmap32(3, 2, padded.data(), 20), kSmallFile);
}

TEST(EncodeBitmap32, EmptyPictureIsAHeaderOnlyFile)
{
    struct Case { int w, h; };
    for (const Case& c : {Case{0, 0}, Case{0, 7}, Case{5, 0}}) {
        // A null pointer and a row distance of 0 are accepted because there is no pixel to read;
        // the header still records both sizes, such as 5 x 0.
        const Bytes file = EncodeBitmap32(c.w, c.h, nullptr, 0);
        const Bytes expected = {
            'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
            40, 0, 0, 0, static_cast<std::uint8_t>(c.w), 0, 0, 0, static_cast<std::uint8_t>(c.h), 0, 0, 0,
            1, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        };
        EXPECT_EQ(file, expected) << c.w << " x " << c.h;
    }
}

TEST(EncodeBitmap32, RefusesArgumentsThatDescribeNoPicture)
{
    const std::uint8_t pixels[64] = {};
    EXPECT_TRUE(EncodeBitmap32(-1, 2, pixels, 64).empty());
    EXPECT_TRUE(EncodeBitmap32(2, -1, pixels, 64).empty());
    // 8 bytes are a full row of 2 pixels, so the null pointer alone is the reason to refuse.
    EXPECT_TRUE(EncodeBitmap32(2, 2, nullptr, 8).empty());
    EXPECT_TRUE(EncodeBitmap32(4, 2, pixels, 12).empty());   // shorter than a row
    // The row distance is right (65536 * 4 = 262144), which leaves the total of 16 GiB as the
    // reason. The refusal must come before pixels are read, since the array holds 64 bytes.
    EXPECT_TRUE(EncodeBitmap32(65536, 65536, pixels, 262144).empty());   // over 4 GiB
}

TEST(WriteBitmapFile, WritesTheBytesWhateverTheImageFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        const QString path = dir.filePath(QString("small%1.bmp").arg(int(format)));
        ASSERT_TRUE(WriteBitmapFile(path.toStdString(), SmallPicture(format))) << format;
        EXPECT_EQ(ReadAll(path), kSmallFile) << format;
    }

    // An existing file is replaced; an empty image gives the header alone.
    const QString path = dir.filePath("replaced");
    // The first file has 54 + 40 * 30 * 4 = 4854 bytes, so old content left behind the new header
    // would show in the size.
    ASSERT_TRUE(WriteBitmapFile(path.toStdString(), Pattern(40, 30)));
    ASSERT_TRUE(WriteBitmapFile(path.toStdString(), QImage()));
    EXPECT_EQ(ReadAll(path).size(), 54u);
}

TEST(WriteBitmapFile, RoundTripsThroughAReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize size : {QSize(37, 23), QSize(1, 1), QSize(800, 650)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QImage picture = Pattern(size.width(), size.height());
        const QString path = dir.filePath("picture.bmp");
        ASSERT_TRUE(WriteBitmapFile(path.toStdString(), picture));
        EXPECT_EQ(ReadAll(path).size(), 54u + 4u * size.width() * size.height());

        const QImage back(path, "BMP");
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back.size(), size);
        // Rebuilding the colour from three channels sets alpha to 255, so the alpha that the
        // reader assigns has no effect.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(qRgb(qRed(back.pixel(x, y)), qGreen(back.pixel(x, y)), qBlue(back.pixel(x, y))),
                          picture.pixel(x, y))
                    << x << ", " << y;
    }
}

TEST(WriteBitmapFile, FalseWhenTheFileCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = Pattern(8, 8);
    EXPECT_FALSE(WriteBitmapFile(dir.filePath("missing/folder/x.bmp").toStdString(), picture));
    EXPECT_FALSE(WriteBitmapFile(dir.path().toStdString(), picture));   // a folder
    EXPECT_FALSE(WriteBitmapFile("", picture));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));

    // A device that takes no bytes: the file opens, but is not written.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The picture makes only 310 bytes, which a buffered stream may hold until it is flushed or
    // closed, so a failure that appears that late must count too.
    EXPECT_FALSE(WriteBitmapFile("/dev/full", picture));
}
