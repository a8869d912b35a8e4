// TStringList: an unsorted list of 8-bit text lines (Windows-1252) that may
// hold lines of the form Name=Value. It stands in for the class library's
// string list wherever the component keeps keyed options or reads and writes
// text files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "VxFiles.h"

namespace vexolin {

// True when a and b are equal ignoring ASCII letter case.
bool SameTextAscii(std::string_view a, std::string_view b);

class TStringList {
public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines) : lines_(lines) {}

  int Add(std::string line);
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear() { lines_.clear(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }

  // Raises "List index out of bounds (%d)" for an index outside 0..Count-1.
  const std::string& Get(int index) const;
  void Put(int index, std::string line);
  const std::string& operator[](int index) const { return Get(index); }

  // Replaces the lines by a copy of the other list's lines.
  void Assign(const TStringList& other) { if (this != &other) lines_ = other.lines_; }

  // Every line followed by CR LF.
  std::string GetText() const;
  // Splits text into lines at CR LF, CR or LF; a final line break does not
  // start an empty line.
  void SetText(std::string_view text);

  // The text of a line before its first "=" (empty when it has none), and the
  // text after it.
  std::string GetName(int index) const;
  std::string GetValueFromIndex(int index) const;
  // Index of the first line whose name equals name, ignoring ASCII letter
  // case; -1 when no line has it.
  int IndexOfName(std::string_view name) const;
  // The value of the first line named name; empty when there is none.
  std::string GetValue(std::string_view name) const;
  // Sets the value of the first line named name, appending a line when there
  // is none.
  void SetValue(std::string_view name, std::string_view value);
  int IndexOf(std::string_view line) const;

  // Reads a text file. A byte-order mark selects UTF-8 or UTF-16 (little or
  // big endian); without one the bytes are Windows-1252. Characters that
  // Windows-1252 lacks become "?". Raises Exception naming the file when it
  // cannot be opened (also a folder) or read.
  void LoadFromFile(const std::filesystem::path& path);
  // Writes every line followed by CR LF, as Windows-1252 bytes without a
  // byte-order mark, into the file that path names, as SaveTextToFile
  // (VxFiles.h) writes a text. Raises Exception naming the file when it
  // cannot be written, also when the user may not write it.
  void SaveToFile(const std::filesystem::path& path) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  bool operator==(const TStringList&) const = default;

private:
  std::vector<std::string> lines_;
};

// The text of text's lines, each followed by CR LF: what SetText followed by
// GetText gives, without a list in between.
std::string CrLfLines(std::string_view text);

}  // namespace vexolin
