// Whole text files read and written as bytes: the file services behind the
// string list and the file conversion.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "VxException.h"

namespace vexolin {

// "Cannot open file", "Cannot create file" and the like, with the file's
// name in quotation marks.
EFileError FileError(const char* message, const std::filesystem::path& path);

// The text of a file as 8-bit text. A byte-order mark selects UTF-8 or UTF-16
// (little or big endian), which is decoded to Windows-1252 ("?" for what it
// lacks); without one the bytes are returned as they are, line ends and all.
// Raises EFileError naming the file when it cannot be opened (also a folder)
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
// - In a folder with the sticky bit that everyone or its group may write
//   (such as /tmp, or a team's shared folder), an entry (a link, a file, a
//   FIFO) is used only when it belongs to the user who saves or to the
//   folder's owner; any other is refused, as the system refuses it when it
//   protects such entries, here whatever the system's settings say.
// - A name that stands for another entry by the time it is opened (several
//   processes save the same file) is looked up again, and the rules apply
//   to what it stands for then; one that has turned into a link is refused.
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
// Raises EFileError naming the file ("Cannot create file", "Cannot write
// file") when it cannot be written, also when the user may not write it.
void SaveTextToFile(const std::filesystem::path& path, std::string_view text);

namespace detail {
class TFileWriterReplacement;
}

// A file that the library writes piece by piece, such as a picture file
// named after the output file. It is opened under the rules that
// SaveTextToFile applies to links and to the entries of shared folders.
class TFileWriter {
public:
  // Opens the file that path names. A new file is created (0666 less the
  // umask) where no entry stands, never through one that appears meanwhile.
  // An existing plain file is replaced as SaveTextToFile replaces it: its
  // bytes go to a scratch file that takes its place at Close, with its owner,
  // permissions and attributes, so that a hard link under its name is split
  // and the file it leads to stays as it was. Where it can only be written in
  // place (see SaveTextToFile), that is done at Close, unless the file has
  // other names (hard links) too: then it is refused. A pipe or a device is
  // written as it is. Raises EFileError ("Cannot create file") naming the
  // file.
  explicit TFileWriter(const std::filesystem::path& path);
  // Closes the file if Close was not called, putting in place what it holds;
  // a failure then goes unreported.
  ~TFileWriter();
  TFileWriter(const TFileWriter&) = delete;
  TFileWriter& operator=(const TFileWriter&) = delete;

  // Adds bytes to the file; they are gathered and written in blocks.
  void Write(std::string_view bytes);
  // Writes out what is gathered, closes the file and puts it in place.
  // Raises EFileError ("Cannot write file") naming the file when any byte
  // could not be written (a full disk, the file-size limit, a pipe whose
  // reader has gone), and then an old file stays as it was.
  void Close();

private:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  void Flush();

  std::filesystem::path path_;
  int fd_ = -1;
  std::string pending_;
  bool failed_ = false;  // a write failed: the file misses bytes
  std::unique_ptr<detail::TFileWriterReplacement> replacement_;  // an existing file being replaced
};

}  // namespace vexolin
