/*
 * Hands the stream's bytes to a TFileWriter that gathers them; a failed write shows only at Close.
 */
#include "VxStream.h"

#include <string_view>

namespace vexolin {

TFileStream::TFileStream(const std::filesystem::path& path) : file_(path) {}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  file_.Write(std::string_view(static_cast<const char*>(buffer), count));
  return count;
}

void TFileStream::Close() { file_.Close(); }

}  // namespace vexolin
