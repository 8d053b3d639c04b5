#pragma once
// Whole files as bytes, for tests (and the fuzz targets) that plant or compare files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

/// The file's bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the file with exactly these bytes.
inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
