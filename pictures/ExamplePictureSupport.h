// Example picture adapters of the demo program: the common base, which keeps
// the adapter's state, numbers the pictures, names the picture files and
// builds an img element, and an adapter that stores nothing.
//
// These classes belong to the demo, not to the converter library: they are
// built into the library vexolin_example_pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "VxException.h"
#include "VxInterfaces.h"
#include "VxTypes.h"

namespace vexolin {

// Raised by a failed consistency check of the picture adapters. The message
// reads "Assertion failure (source\ExamplePictureSupport, line N)".
class EAssertionFailed : public Exception {
public:
  using Exception::Exception;
};

class TPictureAdapter : public IVxPictureAdapter {
public:
  TPictureAdapter();
  ~TPictureAdapter() override;
  TPictureAdapter(const TPictureAdapter&) = delete;
  TPictureAdapter& operator=(const TPictureAdapter&) = delete;

  // ------------------------------------------------------ IVxPictureAdapter
  // The name exactly as it was set.
  std::u16string GetOutputFileName() const override;
  // Kept as it is given: the file conversion passes the output file's bytes
  // decoded as UTF-8, with each byte that is not UTF-8 as a lone surrogate
  // (FileNameToUtf16), so the picture files are named with the very bytes of
  // the output file's name, whatever they are.
  // A picture still open is closed first (ClosePicture): the file conversion
  // sets the name before it converts and clears it at its end, whatever the
  // outcome, so a picture that a failed conversion never ended is closed then.
  void SetOutputFileName(const std::u16string& value) override;
  std::string GetPictureURLPrefix() const override { return FPictureURLPrefix; }
  void SetPictureURLPrefix(const std::string& value) override { FPictureURLPrefix = value; }
  TStream* GetStream() const override { return FStream; }
  // Stores the reference only; a previous stream is neither closed nor freed.
  void SetStream(TStream* value) override { FStream = value; }
  // The adapter's own object; the parser fills it in.
  TPictureInformation* GetPictureInformation() override { return FPictureInformation.get(); }
  // A new picture begins: the next number, and a picture information with
  // every field zero, so that nothing of the previous picture (sizes, type,
  // mapping mode) is taken for this one.
  void NextPicture() override;
  void BeginPicture() override = 0;
  void WriteByte(std::uint8_t value) override = 0;
  void EndPicture() override = 0;
  // "<img src="..." height="h" width="w" alt="..." />" for the current picture.
  // The src is the URL prefix as it is and the picture file name as one
  // segment of a URL path: letters, digits, "-", ".", "_" and "~" as they
  // are, every other byte of the name as the file system has it (UTF-8, or a
  // byte that is not UTF-8) as "%" and two uppercase hexadecimal digits. The
  // alt is the file name as text, in ASCII as the rest of the document:
  // "&", "<", ">" and the quotation mark as "&amp;", "&lt;", "&gt;" and
  // "&quot;", every character above 127 (the name read as UTF-8, as the
  // src reads it), a tab and a line end as decimal character references, a
  // byte that is not UTF-8 or another control character as "?".
  std::string GetHTML() override;

  // Closes the picture file still open, if any, with every byte written so
  // far; nothing when none is. A conversion that fails or stops inside a
  // picture group never ends that picture: the host calls this when the
  // conversion is over. This class keeps no file of its own.
  virtual void ClosePicture() {}

  // -------------------------------------------------------------- helpers
  // ".emf", ".png", ".jpg", ".pict" or ".wmf" by the picture type; raises
  // EAssertionFailed for type 0 (no type seen) and for types above 5.
  std::string GetExtension() const;
  // The current picture's file name without folder: "pictureN.ext" when no
  // output file name is set, otherwise the output file's name without its
  // extension followed by "_N.ext". A byte of the output file's name that is
  // not UTF-8 stays a lone surrogate, as in the output file name.
  std::u16string GetPictureFileName() const;
  std::int32_t GetPictureIndex() const { return FPictureIndex; }
  void SetPictureIndex(std::int32_t value) { FPictureIndex = value; }

  // True for the character that ends a folder in a file name: "/". A
  // backslash or a colon is part of a file's name on this system.
  static bool IsPathSeparator(char16_t c) { return c == u'/'; }

protected:
  // The output file name up to and including its last path separator;
  // empty when it has none.
  std::u16string GetOutputFolder() const;
  // The current picture's element up to its size: "<img src="..."
  // height="h" width="w", with the picture file name fileName in the src as
  // a URL; the caller adds the rest and closes it.
  std::string ImageElementStart(std::u16string_view fileName) const;

  std::string FPictureURLPrefix;
  TStream* FStream = nullptr;  // the picture being written; not owned by this class
  std::u16string FOutputFileName;  // as set: UTF-16, a byte that is not UTF-8 as a lone surrogate
  std::unique_ptr<TPictureInformation> FPictureInformation;
  std::int32_t FPictureIndex = 0;
};

// Stores no picture: the markup names a file that is never written.
class TNullPictureAdapter : public TPictureAdapter {
public:
  void BeginPicture() override {}
  void WriteByte(std::uint8_t) override {}
  void EndPicture() override {}
};

}  // namespace vexolin
