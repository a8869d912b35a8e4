// Byte streams: TStream is what a picture adapter writes a picture to;
// TFileStream creates (or replaces) a file and writes it.
#pragma once

#include <cstddef>
#include <filesystem>

#include "VxFiles.h"
#include "VxObject.h"

namespace vexolin {

class TStream : public TObject {
public:
  // Writes count bytes; returns the number written.
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
};

class TFileStream : public TStream {
public:
  // Creates the file, or empties the one of the same name, under the rules
  // of TFileWriter. Raises Exception ("Cannot create file ...") when it
  // cannot be created.
  explicit TFileStream(const std::filesystem::path& path);

  // Takes all count bytes; a failure to write them shows at Close.
  std::size_t Write(const void* buffer, std::size_t count) override;
  // Writes out what the stream holds and closes the file. Raises Exception
  // ("Cannot write file ...") when any byte could not be written. A stream
  // destroyed without Close is closed quietly.
  void Close();

private:
  TFileWriter file_;
};

}  // namespace vexolin
