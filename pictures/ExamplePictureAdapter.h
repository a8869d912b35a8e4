// The demo's picture adapter that stores pictures: each picture goes into a
// file of its own, named after the output file, behind a placeable-metafile
// header. Metafiles of the anisotropic mapping mode become complete
// placeable metafiles; every other picture leaves a file with the header
// alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ExamplePictureSupport.h"
#include "VxStream.h"

namespace vexolin {

class TWMFAdapter : public TPictureAdapter {
public:
  TWMFAdapter() = default;
  // A picture file still open (a conversion that failed or stopped inside a
  // picture group) is closed here at the latest.
  ~TWMFAdapter() override;

  // Creates the current picture's file in the output file's folder (the
  // current directory when the output file name has none), replacing a file
  // of the same name, and writes the 22-byte header. The file is created
  // under the rules of the output file (TFileWriter): a link or a file that
  // another user put under its name in a shared folder is refused.
  void BeginPicture() override;
  // The first byte of a picture opens its file; the bytes themselves are
  // written only for a metafile of mapping mode 8.
  void WriteByte(std::uint8_t value) override;
  // Closes the picture file. Raises Exception ("Cannot write file ...") when
  // any of its bytes could not be written (a full disk, the file-size limit).
  void EndPicture() override;
  // Closes the picture file if one is open; a failed write goes unreported.
  void ClosePicture() override;
  // "<img src="..." height="h" width="w" border="0"/>", the src as the base
  // class writes it.
  std::string GetHTML() override;

  // The mapping mode whose metafile bytes are copied into the picture file
  // (MM_ANISOTROPIC).
  static constexpr std::uint8_t kAnisotropic = 8;

private:
  void WriteHeader();
  void WriteWord(std::uint16_t value);

  std::unique_ptr<TFileStream> FOwnedStream;  // the file that BeginPicture opened
};

}  // namespace vexolin
