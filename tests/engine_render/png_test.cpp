#include "engine/render/png.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <iterator>

#include "png_read.h"

bool read_png(const std::vector<std::uint8_t>& file, int& w, int& h,
              std::vector<std::uint32_t>& rgba) {
  int channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
  if (!data) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    const stbi_uc* q = data + 4 * i;
    rgba[i] = (std::uint32_t{q[0]} << 24) | (std::uint32_t{q[1]} << 16) |
              (std::uint32_t{q[2]} << 8) | q[3];
  }
  stbi_image_free(data);
  return true;
}

bool read_png_file(const std::string& path, int& w, int& h, std::vector<std::uint32_t>& rgba) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return !bytes.empty() && read_png(bytes, w, h, rgba);
}

namespace {

TEST(Png, RoundTripsNoiseAndCompressesFlatAreas) {
  std::vector<std::uint32_t> noise(200 * 100);
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<std::uint32_t>(i * 2654435761u);
  std::vector<std::uint8_t> png = engine::encode_png(200, 100, noise);
  int w = 0, h = 0;
  std::vector<std::uint32_t> back;
  ASSERT_TRUE(read_png(png, w, h, back));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(back, noise);

  // A mostly flat frame, as a scene's sky and ground are, packs far below its raw size.
  std::vector<std::uint32_t> flat(1280 * 720, 0x6080a0ffu);
  for (std::size_t i = 0; i < flat.size(); i += 97) flat[i] = 0x202020ffu;
  png = engine::encode_png(1280, 720, flat);
  ASSERT_TRUE(read_png(png, w, h, back));
  EXPECT_EQ(back, flat);
  EXPECT_LT(png.size(), flat.size() * 4 / 50);
}

TEST(Png, RejectsBadSizes) {
  EXPECT_TRUE(engine::encode_png(0, 10, {}).empty());
  EXPECT_TRUE(engine::encode_png(10, 10, std::vector<std::uint32_t>(99)).empty());
  EXPECT_TRUE(engine::encode_png(-4, -25, std::vector<std::uint32_t>(100)).empty());
  EXPECT_FALSE(engine::write_png(::testing::TempDir() + "/no/such/dir/x.png", 1, 1, {0xffu}));
}

}  // namespace
