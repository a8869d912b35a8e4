// Byte helpers of the picture-adapter tests: reading a written file and the
// placeable-metafile header the WMF adapter puts before a picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexolin::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 22-byte header for a picture of width by height pixels.
inline Bytes MetafileHeader(std::uint16_t width, std::uint16_t height) {
  const std::uint16_t checksum = 0x5771 ^ width ^ height;
  return {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0,
          static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
          static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
          0x60, 0x00, 0, 0, 0, 0,
          static_cast<std::uint8_t>(checksum & 0xFF), static_cast<std::uint8_t>(checksum >> 8)};
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string ToString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace vexolin::test
