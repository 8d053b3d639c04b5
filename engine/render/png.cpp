/*
 * Converts between 0xRRGGBBAA pixel words and PNG data through the stb libraries. Encoding checks
 * the size, unpacks the words to bytes and collects the output in memory; write_png saves that
 * result to a file. Decoding goes the other way and checks signature and dimensions before the
 * pixels are unpacked. Failure is reported as an empty result or false.
 */
#include "engine/render/png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>

namespace engine {

namespace {

constexpr int kCompressionLevel = 8;  // zlib-like; the library default, stated

// Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and match an empty vector.
bool valid(int width, int height, const std::vector<std::uint32_t>& rgba) {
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

// Callback for stb, which may deliver the file in several chunks; context is the output vector.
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
  // This is a global of the library, so it is set again before each encode.
  stbi_write_png_compression_level = kCompressionLevel;
  if (!stbi_write_png_to_func(append, &file, width, height, 4, bytes.data(), width * 4))
    file.clear();
  return file;
}

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& rgba) {
  const std::vector<std::uint8_t> file = encode_png(width, height, rgba);
  if (file.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  // Closing flushes the buffer, so a late write error still shows in the result below.
  out.close();
  return static_cast<bool>(out);
}

Texture decode_png(std::string_view bytes, const std::string& name, int max_side) {
  // The 64 MiB limit also keeps the length within the int that stb takes.
  if (bytes.size() < 8 || bytes.size() > (64u << 20) ||
      bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8))
    return {};
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  // The size is read first, so a hostile header never makes a huge buffer.
  if (!stbi_info_from_memory(data, len, &w, &h, &n) || w <= 0 || h <= 0 || w > max_side ||
      h > max_side)
    return {};
  // Asks for 4 channels whatever the file holds, so the loop can step 4 bytes per pixel; n still
  // reports the file's own count.
  stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
  if (!px) return {};
  auto tex = std::make_shared<TextureData>();
  tex->name = name;
  tex->width = w;
  tex->height = h;
  tex->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < tex->rgba.size(); ++i) {
    const stbi_uc* p = px + i * 4;
    // Mirrors to_bytes: bytes 11 22 33 44 in hex become 0x11223344.
    tex->rgba[i] = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                   static_cast<std::uint32_t>(p[2]) << 8 | p[3];
  }
  stbi_image_free(px);
  return Texture(std::move(tex));
}

}  // namespace engine
