#include "VxUnicode.h"

#include <array>

#include "VxCodePages.h"
#include "VxPlatform.h"

namespace vexolin {

namespace {

// Code page 0 is the system's ANSI code page, Windows-1252 in this build.
const char16_t* TableFor(std::int32_t codePage) {
  return codePage == 0 ? kCp1252ToUnicode : SingleByteTable(codePage);
}

// The Symbol font's encoding: the character of every byte from 0x20 to 0x7E
// and from 0xA0 to 0xFE. Bytes outside these ranges, and 0x7F and 0xF0,
// which the font leaves empty, keep their own value. Glyph pieces (bracket
// and integral parts, arrow extenders) use the Unicode characters made for
// them; the radical extender, which has none, becomes an overline.
constexpr char16_t kSymbolLow[0x7F - 0x20] = {
    // 0x20  space, !, for all, #, there exists, %, &, contains as member
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
    // 0x28  (, ), asterisk operator, +, comma, minus sign, period, slash
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    // 0x38  8, 9, :, ;, <, =, >, ?
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40  approximately equal, Alpha, Beta, Chi, Delta, Epsilon, Phi, Gamma
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    // 0x48  Eta, Iota, theta symbol, Kappa, Lambda, Mu, Nu, Omicron
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50  Pi, Theta, Rho, Sigma, Tau, Upsilon, final sigma, Omega
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    // 0x58  Xi, Psi, Zeta, [, therefore, ], up tack, _
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60  radical extender, alpha, beta, chi, delta, epsilon, phi, gamma
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    // 0x68  eta, iota, phi symbol, kappa, lambda, mu, nu, omicron
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70  pi, theta, rho, sigma, tau, upsilon, pi symbol, omega
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    // 0x78  xi, psi, zeta, {, |, }, tilde operator
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C,
};
constexpr char16_t kSymbolHigh[0xFF - 0xA0] = {
    // 0xA0  euro, Upsilon with hook, prime, less or equal, fraction slash, infinity, florin, club
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    // 0xA8  diamond, heart, spade, left right arrow, left, up, right, down arrow
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0  degree, plus-minus, double prime, greater or equal, times, proportional, partial, bullet
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    // 0xB8  division, not equal, identical, almost equal, ellipsis, arrow extenders, carriage return
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0  alef, black-letter I, black-letter R, script P, circled times, circled plus, empty set, intersection
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    // 0xC8  union, superset, superset or equal, not subset, subset, subset or equal, element of, not element of
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0  angle, nabla, registered, copyright, trade mark (serif), n-ary product, square root, dot operator
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    // 0xD8  not, logical and, logical or, double arrows: left right, left, up, right, down
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0  lozenge, left angle bracket, registered, copyright, trade mark (sans serif), n-ary summation,
    //       left parenthesis upper hook, extension
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    // 0xE8  left parenthesis lower hook, left bracket upper, extension, lower, left brace upper, middle,
    //       lower, brace extension
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0  (empty), right angle bracket, integral, top half integral, integral extension, bottom half
    //       integral, right parenthesis upper hook, extension
    0x00F0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    // 0xF8  right parenthesis lower hook, right bracket upper, extension, lower, right brace upper,
    //       middle, lower
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD,
};

constexpr std::array<char16_t, 256> MakeSymbolTable() {
  std::array<char16_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
  for (int b = 0x20; b < 0x7F; ++b) t[static_cast<std::size_t>(b)] = kSymbolLow[b - 0x20];
  for (int b = 0xA0; b < 0xFF; ++b) t[static_cast<std::size_t>(b)] = kSymbolHigh[b - 0xA0];
  return t;
}

constexpr std::array<char16_t, 256> kSymbolToUnicode = MakeSymbolTable();

}  // namespace

std::int32_t CharsetToCodePage(std::int32_t charset) {
  switch (charset) {
    case 2: return 0;
    case 77: return 10000;  // Macintosh (Mac Roman)
    case 78: return 932;    // Macintosh Japanese: Shift-JIS text
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 1252;
  }
}

std::u16string SymbolToUnicode(const std::string& text) {
  std::u16string out(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = kSymbolToUnicode[static_cast<unsigned char>(text[i])];
  return out;
}

std::u16string SymbolTextToUnicode(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (text[i] < 0xF020 || text[i] > 0xF0FF)) continue;
    bytes += Utf16ToAnsi(text.substr(from, i - from));
    if (i < text.size()) bytes += static_cast<char>(text[i] & 0xFF);
    from = i + 1;
  }
  return SymbolToUnicode(bytes);
}

TUnicodeConverter::TUnicodeConverter() : Table(TableFor(1252)) {}

void TUnicodeConverter::SetCharset(std::int32_t charset) {
  if (charset == Charset) return;
  Charset = charset;
  CodePage = CharsetToCodePage(charset);
  Table = TableFor(CodePage);
  // The code page decides: the character sets of a double-byte page are
  // converted in pairs.
  IsDoubleByte = IsDoubleByteCodePage(CodePage);
  // A byte left pending by the previous set is dropped when a double-byte
  // set starts; single-byte conversion never looks at it.
  if (IsDoubleByte) {
    BytesLeft = 2;
    Buffer.clear();
  }
}

// Mirrors Decode (MultiByteToWideChar) byte for byte, but from the tables
// directly, so the per-byte path neither allocates nor goes through a string.
int TUnicodeConverter::ConvertCharTo(unsigned char b, char16_t* out) {
  const bool doubleBytePage = Table == nullptr && IsDoubleByteCodePage(CodePage);
  auto single = [&](unsigned char c) -> char16_t {
    if (c < 0x80) return c;
    if (Table) return Table[c];
    return doubleBytePage ? DecodeSingleInDoubleByte(CodePage, c) : u'?';
  };

  if (!IsDoubleByte) {
    out[0] = single(b);
    return 1;
  }
  if (BytesLeft == 2) {
    // A pair opens only on a lead byte of the code page. On a single-byte
    // page (the flag set by hand) every byte of 128 or more opens one.
    const bool opensPair = doubleBytePage ? IsLeadByte(CodePage, b) : b >= 0x80;
    if (!opensPair) {
      out[0] = single(b);
      return 1;
    }
    Buffer.assign(1, static_cast<char>(b));
    BytesLeft = 1;
    return 0;
  }

  // The pending byte and this one form the pair, whatever this byte's value.
  const auto lead = static_cast<unsigned char>(Buffer.empty() ? 0 : Buffer[0]);
  Buffer.clear();
  BytesLeft = 2;
  if (doubleBytePage && IsLeadByte(CodePage, lead) && b != 0) {
    out[0] = DecodeDoubleByte(CodePage, lead, b);
    return 1;
  }
  if (!Table && !doubleBytePage) {
    out[0] = u'?';
    return 1;
  }
  // A single-byte page, or a pair that MultiByteToWideChar splits: each byte
  // decodes alone.
  out[0] = Table ? Table[lead] : DecodeSingleInDoubleByte(CodePage, lead);
  out[1] = Table ? Table[b] : DecodeSingleInDoubleByte(CodePage, b);
  return 2;
}

std::u16string TUnicodeConverter::ConvertChar(char character) {
  char16_t units[kMaxUnitsPerByte];
  const int n = ConvertCharTo(static_cast<unsigned char>(character), units);
  return std::u16string(units, static_cast<std::size_t>(n));
}

std::u16string TUnicodeConverter::Decode(const std::string& bytes) const {
  if (bytes.empty()) return {};
  if (CodePage == 0) return AnsiToUtf16(bytes);
  std::u16string text = MultiByteToWide(bytes, static_cast<std::uint16_t>(CodePage));
  return text.empty() ? std::u16string(u"?") : text;
}

}  // namespace vexolin
