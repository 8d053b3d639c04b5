/*
 * Turns packed pixels into PNG bytes in memory and, through write_png, into a file. encode_png
 * checks the size, unpacks the words and has stb_image_write hand its output to append(), which
 * collects it. An empty result stands for failure throughout.
 */
#include "engine/render/png.h"

#include <stb_image_write.h>

#include <fstream>

namespace engine {

namespace {

constexpr int kCompressionLevel = 8;  // zlib-like; the library default, stated

bool valid(int width, int height, const std::vector<std::uint32_t>& rgba) {
  // The signs are tested first, and the product is taken in 64 bits so that large sizes cannot
  // overflow int.
  return width > 0 && height > 0 &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) == rgba.size();
}

// 0xRRGGBBAA words into R, G, B, A bytes whatever the machine's byte order.
std::vector<std::uint8_t> to_bytes(const std::vector<std::uint32_t>& rgba) {
  std::vector<std::uint8_t> out(rgba.size() * 4);
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const std::uint32_t p = rgba[i];
    out[4 * i] = static_cast<std::uint8_t>(p >> 24);
    out[4 * i + 1] = static_cast<std::uint8_t>(p >> 16);
    out[4 * i + 2] = static_cast<std::uint8_t>(p >> 8);
    out[4 * i + 3] = static_cast<std::uint8_t>(p);
  }
  return out;
}

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (size > 0) out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encode_png(int width, int height,
                                     const std::vector<std::uint32_t>& rgba) {
  std::vector<std::uint8_t> file;
  if (!valid(width, height, rgba)) return file;
  const std::vector<std::uint8_t> bytes = to_bytes(rgba);
  // The level is a global of the library, so it is set before each encode.
  stbi_write_png_compression_level = kCompressionLevel;
  if (!stbi_write_png_to_func(append, &file, width, height, 4, bytes.data(), width * 4))
    file.clear();
  return file;
}

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgba) {
  const std::vector<std::uint8_t> file = encode_png(width, height, rgba);
  // Returning before the file is opened leaves an existing one untouched, since opening truncates
  // it.
  if (file.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  // Closing flushes the buffer, so a late write error shows in the stream state only after this.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace engine
