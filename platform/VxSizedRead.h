// Reading a value whose size is not known ahead, such as an extended
// attribute or the list of a file's attribute names.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace vexolin {

// read(buffer, size) copies the value into buffer and returns its length, or
// -1 with errno set; read(nullptr, 0) returns the value's size without
// copying it. The value may change between the two calls: a read that finds
// the buffer too small (ERANGE) or that returns more than the buffer holds
// (the size query that a zero-sized buffer turns into) means that the value
// grew, and the size is asked again. Returns false when the value cannot be
// read, or when it keeps growing.
template <typename Read>
bool ReadSized(Read read, std::string& value) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = read(value.data(), value.size());
    if (got >= 0 && static_cast<std::size_t>(got) <= value.size()) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno != ERANGE) return false;
  }
  return false;
}

}  // namespace vexolin
