// Whole text files read and written as bytes: the file services behind the
// string list and the file conversion.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "VxException.h"

namespace vexolin {

// "Cannot open file", "Cannot create file" and the like, with the file's
// name in quotation marks.
Exception FileError(const char* message, const std::filesystem::path& path);

// The text of a file as 8-bit text. A byte-order mark selects UTF-8 or UTF-16
// (little or big endian), which is decoded to Windows-1252 ("?" for what it
// lacks); without one the bytes are returned as they are, line ends and all.
// Raises Exception naming the file when it cannot be opened (also a folder)
// or read.
std::string LoadTextFromFile(const std::filesystem::path& path);

// Writes text's bytes as they are into the file that path names.
//
// Every decision is made on what was opened, looked at through its
// descriptor, never on a name looked at again, since another user may change
// what a name stands for in between; the final open never follows a link.
//
// - A symbolic link is followed and stays a link; the file it points to is
//   written, also when that file does not exist yet.
// - In a folder that everyone may write and that has the sticky bit (such as
//   /tmp), an entry (a link, a file, a FIFO) is used only when it belongs to
//   the user who saves or to the folder's owner; any other is refused, as
//   the system refuses it when it protects such entries, here whatever the
//   system's settings say.
// - Names that stand for something other than a plain file (a pipe, a
//   terminal, a device, or /dev/stdout and /proc/self/fd/N, which name what
//   a file descriptor has open) are opened through the system and written
//   as they are. A pipe whose reader has gone is a failed write, not a
//   signal that ends the program; so is a file that would pass the
//   file-size limit.
// - An existing file keeps its owner and group (where the user may set
//   them), its permission bits, its access control list and its extended
//   attributes; a new file gets 0666 less the umask. When the group cannot
//   be kept, the new group and the others both get only the rights that the
//   old group and the others both had.
// - The text goes to a scratch file beside the file, which then takes its
//   place, so a failed write leaves the old file as it was. Where no scratch
//   file can take its place (a folder the user may not write, someone
//   else's file in a shared folder, attributes the scratch file cannot
//   carry), the file is written in place: under a lock that keeps saves of
//   several processes from mixing, given up after a few seconds when
//   another process holds it, and with the space for the new text reserved
//   first, so that a full disk or a size limit leaves the old text untouched
//   on file systems that overwrite a file's blocks in place.
//
// Raises Exception naming the file ("Cannot create file", "Cannot write
// file") when it cannot be written, also when the user may not write it.
void SaveTextToFile(const std::filesystem::path& path, std::string_view text);

// A file that the library writes piece by piece, such as a picture file. It
// is opened under the rules that SaveTextToFile applies to links and to the
// entries of shared folders, and written from its start.
class TFileWriter {
public:
  // Opens the file that path names: created (0666 less the umask) when there
  // is none, emptied when it is a plain file; a pipe or a device is written
  // as it is. Raises Exception ("Cannot create file") naming the file.
  explicit TFileWriter(const std::filesystem::path& path);
  // Closes the file if Close was not called, writing out what it holds; a
  // failure then goes unreported.
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  // Adds bytes to the file; they are gathered and written in blocks.
  void Write(std::string_view bytes);
  // Writes out what is gathered and closes the file. Raises Exception
  // ("Cannot write file") naming the file when any byte could not be
  // written: a full disk, the file-size limit, a pipe whose reader has gone.
  void Close();

private:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  void Flush();

  std::filesystem::path path_;
  int fd_ = -1;
  std::string pending_;
  bool failed_ = false;  // a write failed: the file misses bytes
};

}  // namespace vexolin
