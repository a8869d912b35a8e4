#include "ExamplePictureSupport.h"

#include <filesystem>

#include "VxCodePages.h"

// The assertion of this unit: the message carries the unit's path and the
// line of the failing check, as the class library's assertions do. The path
// is the unit's name as the log has always shown it, whichever folder holds
// the file.
#define VX_PICTURE_ASSERT(condition)                                                                   \
  do {                                                                                                 \
    if (!(condition))                                                                                  \
      throw EAssertionFailed("Assertion failure (source\\ExamplePictureSupport, line " +              \
                             std::to_string(__LINE__) + ")");                                          \
  } while (false)

namespace vexolin {

namespace {

// A picture file name as one segment of a URL path, in 8-bit text: the
// name's bytes as the file system has them, the unreserved characters of
// URLs (letters, digits, "-", ".", "_", "~") as they are and every other byte
// as "%" and two uppercase hexadecimal digits (UTF-8 characters as their
// UTF-8 bytes). Nothing of the name can then end the attribute, start a
// query, a fragment or a scheme, or stand for another file.
std::string FileNameAsURL(std::u16string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto unreserved = [](unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
           b == '_' || b == '~';
  };
  const std::filesystem::path path = Utf16ToFileName(name);
  std::string url;
  url.reserve(path.native().size());
  for (const char c : path.native()) {
    const auto b = static_cast<unsigned char>(c);
    if (unreserved(b)) {
      url.push_back(c);
    } else {
      url.push_back('%');
      url.push_back(kHex[b >> 4]);
      url.push_back(kHex[b & 0x0F]);
    }
  }
  return url;
}

// A picture file name as the text of an attribute, in ASCII: "&", "<", ">"
// and the quotation mark as character references of their names, every
// character above 127, a tab and a line end as decimal character references,
// and a lone surrogate (a byte of the name that is not UTF-8) or another
// control character as "?".
std::string FileNameAsText(std::u16string_view name) {
  std::string text;
  text.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    char32_t c = name[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
                      name[i + 1] <= 0xDFFF;
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
    const bool lineEndOrTab = c == U'\t' || c == U'\n' || c == U'\r';
    if ((c >= 0xD800 && c <= 0xDFFF) || (c < 0x20 && !lineEndOrTab)) {
      text += '?';  // also a control character, which no XML document may hold
    } else if (c == U'&') {
      text += "&amp;";
    } else if (c == U'<') {
      text += "&lt;";
    } else if (c == U'>') {
      text += "&gt;";
    } else if (c == U'"') {
      text += "&quot;";
    } else if (c < 0x80 && !lineEndOrTab) {
      text.push_back(static_cast<char>(c));
    } else {
      // Also a tab or a line end, which would become a blank.
      text += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
  }
  return text;
}

}  // namespace

TPictureAdapter::TPictureAdapter() : FPictureInformation(std::make_unique<TPictureInformation>()) {}

TPictureAdapter::~TPictureAdapter() = default;

std::u16string TPictureAdapter::GetOutputFileName() const { return FOutputFileName; }

void TPictureAdapter::SetOutputFileName(const std::u16string& value) {
  ClosePicture();
  FOutputFileName = value;
}

void TPictureAdapter::NextPicture() {
  ++FPictureIndex;
  *FPictureInformation = TPictureInformation();
}

std::string TPictureAdapter::GetExtension() const {
  const std::uint8_t type = FPictureInformation->PictureType;
  VX_PICTURE_ASSERT(type != 0);
  switch (type) {
    case 1: return ".emf";
    case 2: return ".png";
    case 3: return ".jpg";
    case 4: return ".pict";
    case 5: return ".wmf";
    default: break;
  }
  VX_PICTURE_ASSERT(false);
  return {};
}

std::u16string TPictureAdapter::GetPictureFileName() const {
  const std::string index = std::to_string(FPictureIndex);
  if (FOutputFileName.empty()) return AnsiToUtf16("picture" + index + GetExtension());

  // The extension is the part from the last full stop behind the last
  // separator; a full stop inside a folder name does not count.
  std::u16string name = FOutputFileName;
  const std::size_t start = GetOutputFolder().size();
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos && dot >= start) name.erase(dot);
  name += AnsiToUtf16("_" + index + GetExtension());
  return name.substr(start);
}

std::u16string TPictureAdapter::GetOutputFolder() const {
  for (std::size_t i = FOutputFileName.size(); i > 0; --i)
    if (IsPathSeparator(FOutputFileName[i - 1])) return FOutputFileName.substr(0, i);
  return {};
}

std::string TPictureAdapter::ImageElementStart(std::u16string_view fileName) const {
  return "<img src=\"" + FPictureURLPrefix + FileNameAsURL(fileName) + "\" height=\"" +
         std::to_string(FPictureInformation->GetHeightPixels()) + "\" width=\"" +
         std::to_string(FPictureInformation->GetWidthPixels()) + "\"";
}

std::string TPictureAdapter::GetHTML() {
  const std::u16string fileName = GetPictureFileName();
  return ImageElementStart(fileName) + " alt=\"" + FileNameAsText(fileName) + "\" />";
}

}  // namespace vexolin
