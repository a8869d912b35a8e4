#include "ExamplePictureSupport.h"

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

TPictureAdapter::TPictureAdapter() : FPictureInformation(std::make_unique<TPictureInformation>()) {}

TPictureAdapter::~TPictureAdapter() = default;

std::u16string TPictureAdapter::GetOutputFileName() const { return AnsiToUtf16(FOutputFileName); }

void TPictureAdapter::SetOutputFileName(const std::u16string& value) {
  ClosePicture();
  FOutputFileName = Utf16ToAnsi(value);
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
  std::string name = FOutputFileName;
  const std::size_t start = GetOutputFolder().size();
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot >= start) name.erase(dot);
  name += "_" + index + GetExtension();
  return AnsiToUtf16(name.substr(start));
}

std::string TPictureAdapter::GetOutputFolder() const {
  for (std::size_t i = FOutputFileName.size(); i > 0; --i)
    if (IsPathSeparator(FOutputFileName[i - 1])) return FOutputFileName.substr(0, i);
  return {};
}

std::string TPictureAdapter::ImageElementStart(const std::string& fileName) const {
  return "<img src=\"" + FPictureURLPrefix + fileName + "\" height=\"" +
         std::to_string(FPictureInformation->GetHeightPixels()) + "\" width=\"" +
         std::to_string(FPictureInformation->GetWidthPixels()) + "\"";
}

std::string TPictureAdapter::GetHTML() {
  const std::string fileName = Utf16ToAnsi(GetPictureFileName());
  return ImageElementStart(fileName) + " alt=\"" + fileName + "\" />";
}

}  // namespace vexolin
