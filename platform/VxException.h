// The error type of the whole system: an exception that carries a fixed
// message text (8-bit, Windows-1252), as the conversion logs it.
#pragma once

#include <stdexcept>
#include <string>

namespace vexolin {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A file that cannot be opened, read, created or written; the message names
// the file ("Cannot create file \"...\"").
class EFileError : public Exception {
public:
  using Exception::Exception;
};

// "List index out of bounds (%d)" with the index put in.
[[noreturn]] void ThrowListIndexError(long long index);

}  // namespace vexolin
