#pragma once
// PNG files of RGBA pixels (screenshots), compressed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

/// PNG file bytes for w x h pixels of 0xRRGGBBAA, top row first; empty when the sizes
/// and the pixel count disagree.
std::vector<std::uint8_t> encode_png(int width, int height, const std::vector<std::uint32_t>& rgba);
/// Writes the PNG to a file; false when the pixels are invalid or the file cannot be written.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgba);
/// A texture of the PNG file's pixels, or empty when the bytes are not a PNG of at most
/// max_side pixels a side.
Texture decode_png(std::string_view bytes, const std::string& name, int max_side = 1024);

}  // namespace engine
