#include "VxStream.h"

#include "VxFiles.h"

namespace vexolin {

TFileStream::TFileStream(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "w+b")) {
  if (!file_) throw FileError("Cannot create file", path);
}

TFileStream::~TFileStream() { std::fclose(file_); }

std::size_t TFileStream::Write(const void* buffer, std::size_t count) { return std::fwrite(buffer, 1, count, file_); }

}  // namespace vexolin
