// Character-set conversion: RTF text bytes of the current font's character
// set to UTF-16.
#pragma once

#include <cstdint>
#include <string>

#include "VxInterfaces.h"

namespace vexolin {

// RTF character-set number to Windows code page (0: the system's ANSI code
// page); unlisted character sets give 1252. A character set is converted in
// pairs exactly when its code page is a double-byte page (IsDoubleByteCodePage).
std::int32_t CharsetToCodePage(std::int32_t charset);

// Text written in the Symbol font to Unicode, one unit per byte, through the
// Symbol font's encoding (Greek letters and mathematical symbols); bytes the
// encoding leaves undefined stay as they are.
std::u16string SymbolToUnicode(const std::string& text);

// The text of a run in the Symbol font to Unicode. Its characters stand for
// the font's bytes: U+F020-U+F0FF (as Word writes Symbol characters, the
// byte plus F000) for their low byte, every other character for its byte in
// the ANSI code page ("?" where the code page has none). The bytes then go
// through SymbolToUnicode.
std::u16string SymbolTextToUnicode(std::u16string_view text);

class TUnicodeConverter : public IUnicodeConverter {
public:
  TUnicodeConverter();

  std::int32_t GetCharset() const override { return Charset; }
  void SetCharset(std::int32_t charset) override;
  bool GetIsDoubleByte() const override { return IsDoubleByte; }
  void SetIsDoubleByte(bool value) override { IsDoubleByte = value; }
  std::u16string ConvertChar(char character) override;

  // The most UTF-16 units that one byte can complete: a pair decodes to two
  // characters when IsDoubleByte was set by hand on a single-byte code page,
  // or when a lead byte is followed by a NUL.
  static constexpr int kMaxUnitsPerByte = 2;
  // The per-character path of the document builder: converts one byte as
  // ConvertChar does, without allocating, writes the result to out (room for
  // kMaxUnitsPerByte units) and returns the number of units written (0, 1 or
  // 2).
  int ConvertCharTo(unsigned char b, char16_t* out);
  std::u16string Decode(const std::string& bytes) const;
  std::int32_t GetCodePage() const { return CodePage; }

private:
  std::int32_t Charset = 0;
  std::int32_t CodePage = 1252;
  bool IsDoubleByte = false;
  std::uint8_t BytesLeft = 2;
  std::string Buffer;
  // The decoding table of CodePage when it is a single-byte page (code page 0
  // reads the ANSI code page's), else nullptr: the per-byte path is a lookup.
  const char16_t* Table;
};

}  // namespace vexolin
