/*
 * Decodes PNG bytes, or a file holding them, through stb_image into one packed integer per pixel;
 * both functions return false on failure and leave rgba untouched.
 */
#pragma once
// Reads a PNG back into 0xRRGGBBAA pixels for checks on what the engine wrote.
#include <stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/file_bytes.h"

namespace testing_support {

inline bool read_png(const std::vector<std::uint8_t>& file, int& w, int& h,
                     std::vector<std::uint32_t>& rgba) {
  int channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
  if (!data) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const stbi_uc* q = data + 4 * i;
    // Bytes 12 34 56 FF become 0x123456FF on any byte order.
    rgba[i] = (std::uint32_t{q[0]} << 24) | (std::uint32_t{q[1]} << 16) |
              (std::uint32_t{q[2]} << 8) | q[3];
  }
  stbi_image_free(data);
  return true;
}

inline bool read_png_file(const std::string& path, int& w, int& h,
                          std::vector<std::uint32_t>& rgba) {
  const std::string bytes = read_file(path);
  return !bytes.empty() &&
         read_png(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), w, h, rgba);
}

}  // namespace testing_support
