#pragma once
// PNG encoding of RGBA pixels (uncompressed deflate blocks; no image library needed).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// PNG file bytes for w x h pixels of 0xRRGGBBAA, top row first; empty when the sizes
/// and the pixel count disagree.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint32_t>& rgba);
/// Writes the PNG to a file; false when the pixels are invalid or the file cannot be written.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgba);

/// CRC-32 (as PNG chunks use it) and Adler-32 (as zlib streams use it).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace engine
