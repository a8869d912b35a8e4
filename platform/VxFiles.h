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
// - A symbolic link is followed and stays a link; the file it points to is
//   written, also when that file does not exist yet. In a folder that
//   everyone may write and that has the sticky bit (such as /tmp), a link
//   is followed only when it belongs to the user who saves or to the
//   folder's owner; any other is refused, as the system refuses it when it
//   protects such links.
// - Names that stand for something other than a plain file (a pipe, a
//   terminal, a device, or /dev/stdout and /proc/self/fd/N, which name what
//   a file descriptor has open) are opened through the system and written
//   as they are. A pipe whose reader has gone is a failed write, not a
//   signal that ends the program.
// - An existing file keeps its owner and group (where the user may set
//   them), its permission bits, its access control list and its extended
//   attributes; a new file gets 0666 less the umask. When the group cannot
//   be kept, the group gets no more than what the file gives everyone.
// - The text goes to a scratch file beside the file, which then takes its
//   place, so a failed write leaves the old file as it was. Where no scratch
//   file can take its place (a folder the user may not write, someone
//   else's file in a shared folder, attributes the scratch file cannot
//   carry), the file is written in place: the space for the new text is
//   reserved first, so that a full disk or a size limit leaves the old text
//   untouched, and a lock keeps saves of several processes from mixing.
//
// Raises Exception naming the file ("Cannot create file", "Cannot write
// file") when it cannot be written, also when the user may not write it.
void SaveTextToFile(const std::filesystem::path& path, std::string_view text);

}  // namespace vexolin
