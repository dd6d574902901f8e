#pragma once
// Windows bitmap files: 14-byte file header, 40-byte information header,
// 32 bits per pixel (blue, green, red, 0), bottom row first, no colour table.
// Every header field is written byte by byte, little-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QImage;

// The whole file for a picture of width x height pixels given top row first
// as 0xAARRGGBB words in native byte order (the QImage::Format_RGB32 /
// ARGB32 layout), rows `stride` bytes apart; the alpha byte is not written
// (each pixel's fourth byte is 0). A width or height of 0 gives the 54-byte
// file without pixels. Returns an empty vector when the arguments describe
// no picture: a negative size, no pixels for a non-empty picture, a stride
// shorter than a row, or a file that would exceed the format's 4 GiB.
std::vector<std::uint8_t> EncodeBitmap32(int width, int height, const std::uint8_t* pixels,
                                         std::size_t stride);

// Writes the image as such a file, converting it to QImage::Format_RGB32
// first when it has another format; an existing file is replaced. False when
// the file cannot be created or not be written completely.
bool WriteBitmapFile(const std::string& path, const QImage& image);
