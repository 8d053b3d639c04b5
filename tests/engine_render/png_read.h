#pragma once
// Reads a PNG back into 0xRRGGBBAA pixels for checks on what the engine wrote.
#include <cstdint>
#include <string>
#include <vector>

bool read_png(const std::vector<std::uint8_t>& file, int& w, int& h,
              std::vector<std::uint32_t>& rgba);
bool read_png_file(const std::string& path, int& w, int& h, std::vector<std::uint32_t>& rgba);
