/*
 * Encodes pixels as PNG and reads them back with the tests' own reader, so the encoder is not
 * checked against itself.
 */
#include "engine/render/png.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/png_read.h"

using testing_support::read_png;
using testing_support::read_png_file;

namespace {

TEST(Png, RoundTripsNoiseAndCompressesFlatAreas) {
  std::vector<std::uint32_t> noise(200 * 100);
  // The product wraps at 32 bits and varies all four channels, leaving little repetition to pack.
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
  // 97 does not divide the width of 1280, so the dots shift from row to row. The limit below is
  // 1280 * 720 * 4 / 50 = 73728 bytes.
  for (std::size_t i = 0; i < flat.size(); i += 97) flat[i] = 0x202020ffu;
  png = engine::encode_png(1280, 720, flat);
  ASSERT_TRUE(read_png(png, w, h, back));
  EXPECT_EQ(back, flat);
  EXPECT_LT(png.size(), flat.size() * 4 / 50);
}

TEST(Png, RejectsBadSizes) {
  EXPECT_TRUE(engine::encode_png(0, 10, {}).empty());
  EXPECT_TRUE(engine::encode_png(10, 10, std::vector<std::uint32_t>(99)).empty());
  // -4 * -25 is 100, the buffer's length, so checking the product alone would let this through.
  EXPECT_TRUE(engine::encode_png(-4, -25, std::vector<std::uint32_t>(100)).empty());
  EXPECT_FALSE(engine::write_png(::testing::TempDir() + "/no/such/dir/x.png", 1, 1, {0xffu}));
}

}  // namespace
