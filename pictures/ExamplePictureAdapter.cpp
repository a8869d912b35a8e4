#include "ExamplePictureAdapter.h"

#include <filesystem>
#include <utility>

#include "VxCodePages.h"

namespace vexolin {

TWMFAdapter::~TWMFAdapter() = default;

void TWMFAdapter::BeginPicture() {
  // The folder and name with the very bytes of the output file's name.
  const std::filesystem::path path = Utf16ToFileName(GetOutputFolder() + GetPictureFileName());
  // A file left open by an earlier BeginPicture is closed before the next one
  // takes its place; only one picture file is open at a time.
  ClosePicture();
  FOwnedStream = std::make_unique<TFileStream>(path);
  FStream = FOwnedStream.get();
  WriteHeader();
}

void TWMFAdapter::WriteByte(std::uint8_t value) {
  if (!FStream) BeginPicture();
  if (FPictureInformation->MappingMode == kAnisotropic) FStream->Write(&value, 1);
}

void TWMFAdapter::EndPicture() {
  const std::unique_ptr<TFileStream> stream = std::move(FOwnedStream);
  FStream = nullptr;
  if (stream) stream->Close();
}

void TWMFAdapter::ClosePicture() {
  FStream = nullptr;
  FOwnedStream.reset();
}

std::string TWMFAdapter::GetHTML() { return ImageElementStart(GetPictureFileName()) + " border=\"0\"/>"; }

void TWMFAdapter::WriteHeader() {
  // Placeable-metafile header: key, handle, bounding box, units per inch,
  // reserved, checksum; every field little-endian.
  const std::uint16_t words[10] = {
      0xCDD7, 0x9AC6,  // key 0x9AC6CDD7
      0,               // metafile handle
      0, 0,            // bounding box left, top
      static_cast<std::uint16_t>(FPictureInformation->GetWidthPixels()),
      static_cast<std::uint16_t>(FPictureInformation->GetHeightPixels()),
      96,    // metafile units per inch
      0, 0,  // reserved
  };
  std::uint16_t checksum = 0;
  for (std::uint16_t word : words) {
    WriteWord(word);
    checksum ^= word;
  }
  WriteWord(checksum);
}

void TWMFAdapter::WriteWord(std::uint16_t value) {
  const std::uint8_t low = static_cast<std::uint8_t>(value & 0xFF);
  const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
  FStream->Write(&low, 1);
  FStream->Write(&high, 1);
}

}  // namespace vexolin
