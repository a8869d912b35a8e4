/*
 * Holds a TStringList's lines in a vector, with index checks, CR LF text conversion and Name=Value
 * lookup that ignores ASCII case. Get, Put, Insert and Delete raise through ThrowListIndexError on
 * a bad index. GetValue and SetValue both go through IndexOfName, so they act on the first
 * matching line.
 */
#include "VxStrings.h"

#include "VxException.h"
#include "VxFiles.h"

namespace vexolin {

namespace {

// Only A to Z are folded, so Windows-1252 bytes above 127 are compared as they are.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Gives an empty view both when the line has no "=" and when it begins with one, as in "=x".
std::string_view NameOf(std::string_view line) {
  auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

}  // namespace

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

int TStringList::Add(std::string line) {
  lines_.push_back(std::move(line));
  return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
  // Count itself is allowed here and appends at the end, while Delete, Get and Put stop at
  // Count-1.
  if (index < 0 || index > Count()) ThrowListIndexError(index);
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  lines_.erase(lines_.begin() + index);
}

const std::string& TStringList::Get(int index) const {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  return lines_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, std::string line) {
  if (index < 0 || index >= Count()) ThrowListIndexError(index);
  lines_[static_cast<std::size_t>(index)] = std::move(line);
}

std::string TStringList::GetText() const {
  std::size_t size = 0;
  // Each line takes two more bytes for CR LF, so the appends below never grow the buffer again.
  for (const auto& l : lines_) size += l.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& l : lines_) {
    text += l;
    text += "\r\n";
  }
  return text;
}

void TStringList::SetText(std::string_view text) {
  lines_.clear();
  std::size_t start = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break, but CR then CR makes an empty line: "a\r\n\nb" gives "a", "",
      // "b".
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Keeps the text after the last break, if there is any; an empty text gives an empty list.
  if (start < n) lines_.emplace_back(text.substr(start));
}

std::string TStringList::GetName(int index) const { return std::string(NameOf(Get(index))); }

std::string TStringList::GetValueFromIndex(int index) const {
  const std::string& line = Get(index);
  auto eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

int TStringList::IndexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    if (line.find('=') == std::string_view::npos) {
      // A line without "=" has the empty name.
      if (name.empty()) return static_cast<int>(i);
      continue;
    }
    // Only the part before the first "=" is compared, so "Key=1" matches the name "key".
    if (SameTextAscii(NameOf(line), name)) return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::GetValue(std::string_view name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : GetValueFromIndex(i);
}

// The whole line is built first, so a found line is replaced entirely and takes name's case as
// given.
void TStringList::SetValue(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  line += value;
  int i = IndexOfName(name);
  if (i < 0)
    Add(std::move(line));
  else
    Put(i, std::move(line));
}

int TStringList::IndexOf(std::string_view line) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i] == line) return static_cast<int>(i);
  return -1;
}

void TStringList::LoadFromFile(const std::filesystem::path& path) { SetText(LoadTextFromFile(path)); }

void TStringList::SaveToFile(const std::filesystem::path& path) const { SaveTextToFile(path, GetText()); }

std::string CrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    out.append(text, start, i - start);
    out += "\r\n";
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a break still gets CR LF, so "a" becomes "a\r\n", as GetText would give.
  if (start < text.size()) {
    out.append(text, start);
    out += "\r\n";
  }
  return out;
}

}  // namespace vexolin
