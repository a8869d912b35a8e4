#include "VxCodePages.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>

#include "VxCodePageTables.h"

namespace vexolin {

// Windows-1252; the five undefined bytes map to themselves.
const char16_t kCp1252ToUnicode[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

std::u16string AnsiToUtf16(std::string_view text) {
  std::u16string out;
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = kCp1252ToUnicode[static_cast<unsigned char>(text[i])];
  return out;
}

namespace {

// Reverse of kCp1252ToUnicode for the code points above 0xFF (the 27
// characters in 0x80..0x9F that are not C1 controls).
char ReverseHigh(char16_t c) {
  for (int b = 0x80; b < 0xA0; ++b)
    if (kCp1252ToUnicode[b] == c) return static_cast<char>(b);
  return '?';
}

}  // namespace

int UnicodeToAnsiByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  // A C1 control: only the five undefined bytes map back to themselves.
  if (c < 0xA0) return kCp1252ToUnicode[c] == c ? c : -1;
  const char b = ReverseHigh(c);
  return b == '?' ? -1 : static_cast<unsigned char>(b);
}

std::string Utf16ToAnsi(std::u16string_view text) {
  // Markup and most text is ASCII: the leading ASCII stretch goes over in
  // one step.
  std::size_t ascii = 0;
  while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
  std::string out;
  out.reserve(text.size());
  out.resize(ascii);
  for (std::size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(text[i]);
  for (std::size_t i = ascii; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A surrogate pair is one character, and one "?".
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    const int b = UnicodeToAnsiByte(c);
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

namespace {

// UTF-8 to UTF-16; each byte that begins no well-formed sequence becomes
// what badByte gives for it.
template <typename BadByte>
std::u16string DecodeUtf8(std::string_view s, BadByte badByte) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (b0 >= 0xF5) len = 0;
    char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool ok = len != 0 && i + static_cast<std::size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      auto bk = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((bk & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (bk & 0x3F);
    }
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (!ok) {
      out.push_back(badByte(b0));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// A byte of a file name that is not UTF-8 stands in UTF-16 as a lone low
// surrogate, U+DC80 to U+DCFF, which well-formed text never holds.
constexpr char16_t kEscapedByteBase = 0xDC00;

}  // namespace

std::u16string Utf8ToUtf16(std::string_view s) {
  return DecodeUtf8(s, [](unsigned char) { return char16_t{0xFFFD}; });
}

std::u16string FileNameToUtf16(const std::filesystem::path& name) {
  return DecodeUtf8(name.native(), [](unsigned char b) { return static_cast<char16_t>(kEscapedByteBase + b); });
}

std::filesystem::path Utf16ToFileName(std::u16string_view name) {
  // Well-formed runs go through UTF-8; an escaped byte is that byte again.
  std::string bytes;
  bytes.reserve(name.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool escaped = c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF &&
                         (i == 0 || name[i - 1] < 0xD800 || name[i - 1] > 0xDBFF);
    if (!escaped) continue;
    bytes += Utf16ToUtf8(name.substr(start, i - start));
    bytes.push_back(static_cast<char>(c - kEscapedByteBase));
    start = i + 1;
  }
  bytes += Utf16ToUtf8(name.substr(start));
  return std::filesystem::path(std::move(bytes));
}

std::string FileNameForMessage(const std::filesystem::path& name) { return Utf16ToAnsi(Utf8ToUtf16(name.native())); }

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}


// ------------------------------------------------------- other code pages

namespace {

// A double-byte code page: which bytes open a pair, how lone bytes decode,
// and the pair table, which is built from glibc's iconv once, on first use.
struct DoubleBytePage {
  DoubleBytePage(int page, const char* name, char16_t defaultCharacter);

  int codePage;
  const char* iconvName;
  char16_t defaultChar;              // what MultiByteToWideChar gives for a pair the page lacks
  std::array<bool, 256> lead{};      // lead bytes
  std::array<char16_t, 256> single{};  // lone bytes; a lead byte alone gives defaultChar
  std::array<std::int16_t, 256> row{};  // lead byte -> row of the pair table, -1 for other bytes
  int rowCount = 0;
  std::once_flag built;
  std::unique_ptr<char16_t[]> pairs;  // rowCount * 256 entries, indexed row * 256 + trail
};

// A run of pairs that Windows maps to consecutive code points: lead bytes
// firstLead..lastLead, with the trail bytes of each lead in [lo1, hi1] and
// then [lo2, hi2] (a range with lo > hi is empty).
struct PairRun {
  unsigned char firstLead, lastLead, lo1, hi1, lo2, hi2;
  char16_t first;
};

// The end-user-defined areas, which Windows decodes to private-use code points
// and glibc's tables mostly leave out. glibc already maps 932's F040-F9FC
// (U+E000-U+E757, not listed here) and 950's C6A1-C8FE; the latter is listed
// all the same, as the last part of Big5's one numbering of its four areas.
constexpr PairRun kCp936Eudc[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, 1, 0, 0xE000},
    {0xF8, 0xFE, 0xA1, 0xFE, 1, 0, 0xE234},
    {0xA1, 0xA7, 0x40, 0x7E, 0x80, 0xA0, 0xE4C6},
};
// The codes of rows A2, A4-A9, D7 and FE that GBK leaves unassigned, which
// glibc does not decode either. Windows numbers them U+E766-U+E864, one after
// another in code order (FE7F is no code: 7F is never a trail byte).
struct PairSpan {
  std::uint16_t first, last;  // lead byte * 256 + trail byte
};
constexpr PairSpan kCp936Unassigned[] = {
    {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE}, {0xA5F7, 0xA5FE},
    {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3}, {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0},
    {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC}, {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE},
    {0xA958, 0xA958}, {0xA95B, 0xA95B}, {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE},
    {0xD7FA, 0xD7FE}, {0xFE50, 0xFEA0},
};
constexpr char16_t kCp936UnassignedFirst = 0xE766;

constexpr bool IsGbkTrail(int trail) { return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE); }

constexpr int CountCodes(const PairSpan* spans, std::size_t count) {
  int n = 0;
  for (std::size_t i = 0; i < count; ++i)
    for (int code = spans[i].first; code <= spans[i].last; ++code) n += IsGbkTrail(code & 0xFF) ? 1 : 0;
  return n;
}
static_assert(CountCodes(kCp936Unassigned, std::size(kCp936Unassigned)) == 0xE864 - kCp936UnassignedFirst + 1,
              "the unassigned GBK codes take U+E766-U+E864");

constexpr PairRun kCp949Eudc[] = {
    {0xC9, 0xC9, 0xA1, 0xFE, 1, 0, 0xE000},
    {0xFE, 0xFE, 0xA1, 0xFE, 1, 0, 0xE05E},
};
constexpr PairRun kCp950Eudc[] = {
    {0xFA, 0xFE, 0x40, 0x7E, 0xA1, 0xFE, 0xE000},
    {0x8E, 0xA0, 0x40, 0x7E, 0xA1, 0xFE, 0xE311},
    {0x81, 0x8D, 0x40, 0x7E, 0xA1, 0xFE, 0xEEB8},
    {0xC6, 0xC6, 1, 0, 0xA1, 0xFE, 0xF6B1},  // this area starts in the middle of row C6
    {0xC7, 0xC8, 0x40, 0x7E, 0xA1, 0xFE, 0xF70F},
};

DoubleBytePage::DoubleBytePage(int page, const char* name, char16_t defaultCharacter)
    : codePage(page), iconvName(name), defaultChar(defaultCharacter) {
  DoubleBytePage& p = *this;
  for (int b = 0; b < 256; ++b) {
    p.lead[b] = codePage == 932 ? (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) : b >= 0x81 && b <= 0xFE;
    p.single[b] = p.lead[b] ? defaultChar : static_cast<char16_t>(b);
    p.row[b] = static_cast<std::int16_t>(p.lead[b] ? p.rowCount++ : -1);
  }
  // Bytes that stand alone above 0x7F. Those that no character occupies
  // decode to the C1 code point of the same value (0x80) or to fixed
  // private-use code points, as in Windows.
  switch (codePage) {
    case 932:
      for (int b = 0xA1; b <= 0xDF; ++b) p.single[b] = static_cast<char16_t>(0xFF61 + (b - 0xA1));  // half-width katakana
      p.single[0xA0] = 0xF8F0;
      p.single[0xFD] = 0xF8F1;
      p.single[0xFE] = 0xF8F2;
      p.single[0xFF] = 0xF8F3;
      break;
    case 936:
      p.single[0x80] = 0x20AC;  // the euro sign
      p.single[0xFF] = 0xF8F5;
      break;
    case 949:
      p.single[0xFF] = 0xF8F7;
      break;
    case 950:
      p.single[0xFF] = 0xF8F8;
      break;
  }
}

DoubleBytePage& Cp932() { static DoubleBytePage p(932, "CP932", 0x30FB); return p; }
DoubleBytePage& Cp936() { static DoubleBytePage p(936, "CP936", u'?'); return p; }
DoubleBytePage& Cp949() { static DoubleBytePage p(949, "CP949", u'?'); return p; }
DoubleBytePage& Cp950() { static DoubleBytePage p(950, "CP950", u'?'); return p; }

DoubleBytePage* FindDoubleBytePage(int codePage) {
  switch (codePage) {
    case 932: return &Cp932();
    case 936: return &Cp936();
    case 949: return &Cp949();
    case 950: return &Cp950();
    default: return nullptr;
  }
}

void ApplyRuns(DoubleBytePage& p, const PairRun* runs, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const PairRun& r = runs[i];
    char16_t c = r.first;
    for (int lead = r.firstLead; lead <= r.lastLead; ++lead) {
      char16_t* row = p.pairs.get() + static_cast<std::size_t>(p.row[lead]) * 256;
      for (int t = r.lo1; t <= r.hi1; ++t) row[t] = c++;
      for (int t = r.lo2; t <= r.hi2; ++t) row[t] = c++;
    }
  }
}

// Numbers the codes of the spans one after another from the code point first.
void ApplySpans(DoubleBytePage& p, const PairSpan* spans, std::size_t count, char16_t first) {
  char16_t c = first;
  for (std::size_t i = 0; i < count; ++i) {
    for (int code = spans[i].first; code <= spans[i].last; ++code) {
      if (!IsGbkTrail(code & 0xFF)) continue;
      p.pairs[static_cast<std::size_t>(p.row[code >> 8]) * 256 + static_cast<std::size_t>(code & 0xFF)] = c++;
    }
  }
}

// Decodes every lead/trail pair through iconv, one conversion per pair, so
// that an invalid pair cannot disturb its neighbours. Pairs iconv rejects, or
// that do not come out as exactly one BMP character, get the default
// character; then the Windows-only end-user-defined areas, and in 936 the
// private-use numbering of the codes GBK leaves unassigned, are filled in.
void BuildPairs(DoubleBytePage& p) {
  const std::size_t size = static_cast<std::size_t>(p.rowCount) * 256;
  p.pairs = std::make_unique<char16_t[]>(size);
  for (std::size_t i = 0; i < size; ++i) p.pairs[i] = p.defaultChar;

  iconv_t cd = iconv_open("UTF-16LE", p.iconvName);
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (int lead = 0; lead < 256; ++lead) {
      if (!p.lead[lead]) continue;
      for (int trail = 1; trail < 256; ++trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        unsigned char out[8];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 2, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 2) continue;
        const auto c = static_cast<char16_t>(out[0] | (out[1] << 8));
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        p.pairs[static_cast<std::size_t>(p.row[lead]) * 256 + static_cast<std::size_t>(trail)] = c;
      }
    }
    iconv_close(cd);
  }

  switch (p.codePage) {
    case 936:
      ApplyRuns(p, kCp936Eudc, std::size(kCp936Eudc));
      ApplySpans(p, kCp936Unassigned, std::size(kCp936Unassigned), kCp936UnassignedFirst);
      break;
    case 949: ApplyRuns(p, kCp949Eudc, std::size(kCp949Eudc)); break;
    case 950: ApplyRuns(p, kCp950Eudc, std::size(kCp950Eudc)); break;
  }
}

const char16_t* Pairs(DoubleBytePage& p) {
  std::call_once(p.built, [&p] { BuildPairs(p); });
  return p.pairs.get();
}

}  // namespace

bool IsKnownCodePage(int codePage) { return SingleByteTable(codePage) != nullptr || IsDoubleByteCodePage(codePage); }

const char16_t* SingleByteTable(int codePage) {
  switch (codePage) {
    case 874: return kCp874ToUnicode;
    case 1250: return kCp1250ToUnicode;
    case 1251: return kCp1251ToUnicode;
    case 1252: return kCp1252ToUnicode;
    case 1253: return kCp1253ToUnicode;
    case 1254: return kCp1254ToUnicode;
    case 1255: return kCp1255ToUnicode;
    case 1256: return kCp1256ToUnicode;
    case 1257: return kCp1257ToUnicode;
    case 1258: return kCp1258ToUnicode;
    case 10000: return kCp10000ToUnicode;
    default: return nullptr;
  }
}

bool IsDoubleByteCodePage(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLeadByte(int codePage, unsigned char b) {
  const DoubleBytePage* p = FindDoubleBytePage(codePage);
  return p != nullptr && p->lead[b];
}

char16_t DecodeSingleInDoubleByte(int codePage, unsigned char b) {
  const DoubleBytePage* p = FindDoubleBytePage(codePage);
  return p != nullptr ? p->single[b] : u'?';
}

char16_t DecodeDoubleByte(int codePage, unsigned char lead, unsigned char trail) {
  DoubleBytePage* p = FindDoubleBytePage(codePage);
  if (p == nullptr) return u'?';
  if (!p->lead[lead] || trail == 0) return p->defaultChar;
  return Pairs(*p)[static_cast<std::size_t>(p->row[lead]) * 256 + trail];
}

std::u16string DecodeCodePage(std::string_view bytes, int codePage) {
  std::u16string out;
  if (bytes.empty()) return out;
  if (const char16_t* table = SingleByteTable(codePage)) {
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = table[static_cast<unsigned char>(bytes[i])];
    return out;
  }
  DoubleBytePage* p = FindDoubleBytePage(codePage);
  if (p == nullptr) return out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A lead byte takes the next byte as its trail whatever its value, except
    // a NUL, which is never swallowed; a lead byte at the end of the text or
    // before a NUL stands alone and gives the default character.
    if (p->lead[b] && i + 1 < n && bytes[i + 1] != '\0') {
      out.push_back(Pairs(*p)[static_cast<std::size_t>(p->row[b]) * 256 + static_cast<unsigned char>(bytes[i + 1])]);
      ++i;
    } else {
      out.push_back(p->single[b]);
    }
  }
  return out;
}

}  // namespace vexolin
