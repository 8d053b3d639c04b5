#pragma once
// PNG files of RGBA pixels (screenshots), compressed.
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

}  // namespace engine
