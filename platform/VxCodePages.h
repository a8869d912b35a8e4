// Code pages: the stand-in for the operating system's multi-byte conversion.
//
// Windows-1252 is the system's ANSI code page of this build: every 8-bit
// string of the component (RTF input, markup, option texts) is in it. Its five
// bytes that Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the code points of the same value, so every byte round-trips.
//
// The other code pages decode as the Windows code page of that number does:
// single-byte pages through a 256-entry table each, the four East Asian
// double-byte pages (932, 936, 949, 950) through a lead-byte test and a pair
// table built once per page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vexolin {

// ------------------------------------------------------- the ANSI code page
extern const char16_t kCp1252ToUnicode[256];

inline char16_t AnsiCharToUnicode(unsigned char b) { return kCp1252ToUnicode[b]; }
std::u16string AnsiToUtf16(std::string_view text);
// Characters that Windows-1252 lacks become "?" (a surrogate pair becomes one
// "?").
std::string Utf16ToAnsi(std::u16string_view text);
// The Windows-1252 byte of a character (0 to 255); -1 when the code page
// lacks it.
int UnicodeToAnsiByte(char16_t c);
// UTF-8 <-> UTF-16 for file names, Qt and files with a byte-order mark.
// Ill-formed input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// File names. On this platform a file name is any bytes, UTF-8 by custom but
// not always. FileNameToUtf16 decodes the bytes as UTF-8 and keeps each byte
// that is no part of a well-formed sequence as U+DC80 + (byte - 0x80), a lone
// surrogate; Utf16ToFileName turns such a text back into the very same
// bytes, so a name survives the trip through UTF-16 whatever it holds.
std::u16string FileNameToUtf16(const std::filesystem::path& name);
std::filesystem::path Utf16ToFileName(std::u16string_view name);
// A file name as messages show it, in Windows-1252: bytes that are not UTF-8
// and characters that Windows-1252 lacks show as "?".
std::string FileNameForMessage(const std::filesystem::path& name);

// ------------------------------------------------------- other code pages
// True for the code pages this build can decode: 874, 932, 936, 949, 950,
// 1250-1258 and 10000 (Mac Roman).
bool IsKnownCodePage(int codePage);
// The 256-entry table of a single-byte code page; nullptr for a double-byte
// or unknown page. Entries of 0xFFFF do not occur: bytes that Windows leaves
// undefined map as Windows maps them.
const char16_t* SingleByteTable(int codePage);
// True for the double-byte pages 932, 936, 949 and 950.
bool IsDoubleByteCodePage(int codePage);
// True when b opens a two-byte character in a double-byte code page.
bool IsLeadByte(int codePage, unsigned char b);
// The character of a byte that stands alone in a double-byte code page (any
// byte that is not a lead byte; a lead byte alone gives the default
// character).
char16_t DecodeSingleInDoubleByte(int codePage, unsigned char b);
// The character of a lead byte followed by a trail byte; the page's default
// character for a pair that the page does not define. The default character
// is U+30FB (katakana middle dot) in 932 and "?" in 936, 949 and 950, as in
// Windows. The pair table of a page is built on first use, once, from glibc's
// iconv plus the pairs Windows adds (the end-user-defined areas of 936, 949
// and 950, and the codes of 936 that GBK leaves unassigned, which all decode
// to private-use code points).
char16_t DecodeDoubleByte(int codePage, unsigned char lead, unsigned char trail);

// Decodes a whole byte string in a code page, as MultiByteToWideChar with
// flags 0 does: invalid sequences become the default character. In a
// double-byte page a lead byte takes the next byte as its trail byte whatever
// its value, except a NUL; a lead byte at the end of the text or before a NUL
// gives the default character. An unknown code page or an empty text gives
// the empty string.
std::u16string DecodeCodePage(std::string_view bytes, int codePage);

}  // namespace vexolin
