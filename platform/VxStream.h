// Byte streams: TStream is what a picture adapter writes a picture to;
// TFileStream creates (or replaces) a file for reading and writing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>

#include "VxObject.h"

namespace vexolin {

class TStream : public TObject {
public:
  // Writes count bytes; returns the number written (a short write is not an
  // error here, as with the class library's streams).
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
};

class TFileStream : public TStream {
public:
  // Creates the file, replacing one of the same name. Raises Exception
  // ("Cannot create file ...") when it cannot be created.
  explicit TFileStream(const std::filesystem::path& path);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Write(const void* buffer, std::size_t count) override;

private:
  std::FILE* file_;
};

}  // namespace vexolin
