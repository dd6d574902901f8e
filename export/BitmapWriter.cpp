/*
 * Encodes a picture as a complete bitmap file in memory and then writes it out in one go.
 * WriteBitmapFile brings the image to 32-bit pixels and hands them to EncodeBitmap32, which checks
 * the arguments, appends the headers through Put16 and Put32 and then adds the rows. An empty
 * result signals refusal, and the output file is opened only after encoding has succeeded, so a
 * refused picture leaves an existing file as it was.
 */
#include "export/BitmapWriter.h"

#include <QImage>

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

// Shifting instead of copying memory gives the same bytes on any machine: 0x1234 is stored as 34
// 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> EncodeBitmap32(int width, int height, const std::uint8_t* pixels,
                                         std::size_t stride)
{
    if (width < 0 || height < 0)
        return {};
    // At 32 bits a pixel a row is a whole number of 4-byte words: no padding.
    const std::uint64_t rowBytes = ((32ULL * static_cast<std::uint64_t>(width) + 31) / 32) * 4;
    // The 64-bit product cannot wrap: even the largest int width and height give 4 * (2^31 - 1)^2,
    // just under 2^64. That keeps the size limit below meaningful.
    const std::uint64_t imageBytes = rowBytes * static_cast<std::uint64_t>(height);
    // Pointer and stride matter only when there are pixels, so an empty picture may come with a
    // null pointer.
    if (imageBytes > 0 && (!pixels || stride < rowBytes))
        return {};
    if (kPixelOffset + imageBytes > 0xFFFFFFFFULL)
        return {};

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(kPixelOffset + imageBytes));
    // File header.
    out.push_back('B');
    out.push_back('M');
    // The total file size; a 2 x 2 picture gives 54 + 16 = 70.
    Put32(out, static_cast<std::uint32_t>(kPixelOffset + imageBytes));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kPixelOffset);
    // Information header.
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));   // positive: bottom row first
    Put16(out, 1);                                    // planes
    Put16(out, 32);                                   // bits per pixel
    Put32(out, 0);                                    // no compression
    Put32(out, static_cast<std::uint32_t>(imageBytes));
    Put32(out, 0);                                    // horizontal resolution
    Put32(out, 0);                                    // vertical resolution
    Put32(out, 0);                                    // colours used
    Put32(out, 0);                                    // important colours
    // Pixels, bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        // The input runs top row first, so counting y down turns it over. Widening y before the
        // multiplication avoids int overflow, and bytes between the row's end and the stride are
        // skipped.
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;   // the word in the machine's own byte order
            // Reading the pixel as a native word and taking it apart with shifts yields the same
            // order on any machine: 0xFF102030 is written as 30 20 10 00.
            std::memcpy(&argb, row + 4 * static_cast<std::size_t>(x), sizeof argb);
            out.push_back(static_cast<std::uint8_t>(argb & 0xFF));           // blue
            out.push_back(static_cast<std::uint8_t>((argb >> 8) & 0xFF));    // green
            out.push_back(static_cast<std::uint8_t>((argb >> 16) & 0xFF));   // red
            out.push_back(0);
        }
    }
    return out;
}

bool WriteBitmapFile(const std::string& path, const QImage& image)
{
    // A null image skips the conversion and ends up as the 54-byte file without pixels.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.isNull()
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (!image.isNull() && rgb.isNull())
        return false;   // the conversion ran out of memory
    const std::vector<std::uint8_t> bytes =
        EncodeBitmap32(rgb.width(), rgb.height(), rgb.constBits(),
                       static_cast<std::size_t>(rgb.bytesPerLine()));
    // This test has to come before fopen, because mode "wb" empties an existing file.
    if (bytes.empty())
        return false;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes the buffered bytes, so a full disk may show up only here. It is a separate
    // statement so that the file is closed after a short write as well.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
