#include "VxCustomTranslator.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace vexolin {

namespace {

constexpr std::string_view kCrLf = "\r\n";

void AppendInt(std::string& out, long long value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;  // 24 characters hold every 64-bit value
  out.append(buffer, end);
}

// "&#" code ";" without a temporary string.
void AppendCharacterReference(std::string& out, std::uint32_t code) {
  char buffer[16];
  buffer[0] = '&';
  buffer[1] = '#';
  auto [end, ec] = std::to_chars(buffer + 2, buffer + sizeof buffer - 1, code);
  (void)ec;  // at most 7 digits for a code point
  *end++ = ';';
  out.append(buffer, end);
}

// numerator / denominator in the general number format with `digits`
// significant digits (1 to 3): rounded half up on the decimal expansion, no
// trailing zeros, fixed notation from 0.0001 up to below 10^digits and
// scientific notation ("1E003", "1.01E-005") outside, "." as separator.
//
// The value is a fraction of two integers, so its decimal digits are produced
// exactly by long division instead of going through a floating-point value
// whose binary rounding could move a tie such as 1.25 the wrong way.
std::string FormatGeneral(long long numerator, long long denominator, int digits) {
  if (numerator == 0) return "0";
  const bool negative = (numerator < 0) != (denominator < 0);
  const unsigned long long n = numerator < 0 ? 0ULL - static_cast<unsigned long long>(numerator)
                                             : static_cast<unsigned long long>(numerator);
  const unsigned long long d = denominator < 0 ? 0ULL - static_cast<unsigned long long>(denominator)
                                               : static_cast<unsigned long long>(denominator);

  // The first digits + 1 significant digits and the decimal exponent of the
  // first one (value = d1.d2d3... * 10^exponent).
  int significant[4] = {0, 0, 0, 0};
  const int wanted = digits + 1;
  int count = 0;
  int exponent = 0;
  unsigned long long whole = n / d;
  unsigned long long rest = n % d;
  if (whole > 0) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, whole);
    (void)ec;
    const int length = static_cast<int>(end - buffer);
    exponent = length - 1;
    for (int i = 0; i < length && count < wanted; ++i) significant[count++] = buffer[i] - '0';
  } else {
    exponent = -1;
    for (;;) {
      rest *= 10;
      const unsigned long long digit = rest / d;
      rest %= d;
      if (digit != 0) {
        significant[count++] = static_cast<int>(digit);
        break;
      }
      --exponent;
    }
  }
  while (count < wanted) {
    rest *= 10;
    significant[count++] = static_cast<int>(rest / d);
    rest %= d;
  }

  int mantissa = 0;
  int limit = 1;
  for (int i = 0; i < digits; ++i) {
    mantissa = mantissa * 10 + significant[i];
    limit *= 10;
  }
  if (significant[digits] >= 5) ++mantissa;
  if (mantissa == limit) {  // 9.95 -> 10: one digit more to the left
    mantissa /= 10;
    ++exponent;
  }
  char text[4];
  for (int i = digits - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + mantissa % 10);
    mantissa /= 10;
  }
  int length = digits;
  while (length > 1 && text[length - 1] == '0') --length;

  std::string out;
  if (negative) out += '-';
  if (exponent < digits && exponent >= -4) {
    if (exponent >= 0) {
      const int integerDigits = exponent + 1;
      for (int i = 0; i < integerDigits; ++i) out += i < length ? text[i] : '0';
      if (length > integerDigits) {
        out += '.';
        out.append(text + integerDigits, text + length);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(text, text + length);
    }
  } else {
    out += text[0];
    if (length > 1) {
      out += '.';
      out.append(text + 1, text + length);
    }
    out += 'E';
    if (exponent < 0) out += '-';
    const int magnitude = std::abs(exponent);
    if (magnitude < 100) out += '0';
    if (magnitude < 10) out += '0';
    AppendInt(out, magnitude);
  }
  return out;
}

const char* AlignmentName(std::uint8_t alignment) {
  switch (alignment) {
    case 1: return "right";
    case 2: return "center";
    case 3: return "justify";
    default: return nullptr;
  }
}

}  // namespace

std::int32_t TwipsToPixels(std::int32_t twips) {
  // 64-bit so that the extreme values do not overflow while rounding.
  const long long t = twips;
  return static_cast<std::int32_t>(t >= 0 ? (t + 14) / 15 : -((-t + 14) / 15));
}

std::string TCustomTranslator::TwipsToPixelsCss(std::int32_t twips) {
  std::string css;
  AppendInt(css, TwipsToPixels(twips));
  css += "px;";
  return css;
}

std::string TCustomTranslator::GetLanguageAttributes(const std::string& language) {
  if (language.empty()) return {};
  std::string result;
  if (IsXml()) {
    result += " xml:lang=\"";
    result += language;
    result += '"';
  }
  static const std::string kAnyElement;
  static const std::string kLang = "lang";
  if (IsAttributeSupported(kAnyElement, kLang)) {
    result += " lang=\"";
    result += language;
    result += '"';
  }
  return result;
}

std::string TCustomTranslator::GetFontSizeStyle(std::int32_t size) {
  std::string css = "font-size:";
  switch (FontSizeScale) {
    case fsEM:
      css += FormatGeneral(size, 12, 2);
      css += "em;";
      break;
    case fsEX:  // the em number: no factor of its own for ex
      css += FormatGeneral(size, 12, 2);
      css += "ex;";
      break;
    case fsPercent:  // 12 points are 100%
      css += FormatGeneral(static_cast<long long>(size) * 100, 12, 3);
      css += "%;";
      break;
    case fsPoint:
    default:
      AppendInt(css, size);
      css += "pt;";
      break;
  }
  return css;
}

std::string TCustomTranslator::FormatParagraphStart(const std::string& style, const std::string& alignmentAttribute) {
  std::string result;
  result.reserve(4 + ParagraphTagStart.size() + alignmentAttribute.size() + ParagraphDefaultStyle.size() +
                 style.size() + 20);
  result += "    ";
  result += ParagraphTagStart;
  result += alignmentAttribute;
  result += GetStyleAttribute(style);
  result += '>';
  result += kCrLf;
  result += kContentIndent;
  return result;
}

std::string TCustomTranslator::GetStyleAttribute(const std::string& style) {
  // The ";" goes in even when the default style already ends with one; an
  // empty declaration is harmless CSS.
  std::string value = ParagraphDefaultStyle;
  if (!style.empty()) {
    if (!value.empty()) value += ';';
    value += style;
  }
  if (value.empty()) return value;
  std::string attribute;
  attribute.reserve(value.size() + 9);
  attribute += " style=\"";
  attribute += value;
  attribute += '"';
  return attribute;
}

void TCustomTranslator::SetParagraphDefaults(const std::string& tagStart, const std::string& style) {
  ParagraphTagStart = tagStart;
  ParagraphDefaultStyle = style;
}

bool TCustomTranslator::IsElementSupported(const std::string& /*elementName*/) { return true; }

bool TCustomTranslator::IsAttributeSupported(const std::string& /*elementName*/, const std::string& /*attributeName*/) {
  return true;
}

std::string TCustomTranslator::GetLineBreakIndent() {
  std::string result(kCrLf);
  result += GetContentIndent();
  return result;
}

std::string TCustomTranslator::GetIndentStyle(const TParagraphProperties& properties) const {
  std::string css;
  if (properties.LeftIndent != 0) {
    css += "margin-left:";
    css += TwipsToPixelsCss(properties.LeftIndent);
  }
  if (properties.RightIndent != 0) {
    css += "margin-right:";
    css += TwipsToPixelsCss(properties.RightIndent);
  }
  if (properties.FirstLineIndent != 0) {
    css += "text-indent:";
    css += TwipsToPixelsCss(properties.FirstLineIndent);
  }
  if (properties.Direction == 1) css += "direction:rtl;";
  return css;
}

std::string TCustomTranslator::FormatStyledText(const std::string& text, const TCharacterProperties& properties) {
  // The markup around the text depends on the properties alone (and the
  // font-size unit), and a document uses a handful of formattings over and
  // over: the last few are kept.
  const bool transitional = IsTransitional();
  if (transitional != FStyledMarkupTransitional || FontSizeScale != FStyledMarkupScale) {
    FStyledMarkup.clear();
    FStyledMarkupTransitional = transitional;
    FStyledMarkupScale = FontSizeScale;
  }
  auto found = FStyledMarkup.find(properties);
  if (found == FStyledMarkup.end()) {
    if (FStyledMarkup.size() >= kMaxStyledMarkup) FStyledMarkup.clear();
    TStyledMarkup m;
    BuildStyledMarkup(properties, transitional, m.Start, m.End);
    found = FStyledMarkup.emplace(properties, std::move(m)).first;
  }
  const TStyledMarkup* markup = &found->second;
  if (markup->Start.empty() && markup->End.empty()) return text;
  std::string result;
  result.reserve(markup->Start.size() + text.size() + markup->End.size());
  result += markup->Start;
  result += text;
  result += markup->End;
  return result;
}

void TCustomTranslator::BuildStyledMarkup(const TCharacterProperties& properties, bool transitional, std::string& start,
                                          std::string& end) {
  // Presentational elements, innermost first; they are opened from the last.
  const char* elements[5];
  int elementCount = 0;
  std::string css;
  if (transitional) {
    if (properties.IsBold()) elements[elementCount++] = "b";
    if (properties.IsItalic()) elements[elementCount++] = "i";
    if (properties.IsUnderline()) elements[elementCount++] = "u";
    if (properties.IsStrikeOut()) elements[elementCount++] = "strike";
    if (properties.VerticalAlign == 1) elements[elementCount++] = "sub";
    else if (properties.VerticalAlign == 2) elements[elementCount++] = "sup";
  } else {
    if (properties.IsBold()) css += "font-weight:bold;";
    if (properties.IsItalic()) css += "font-style:italic;";
    if (properties.IsUnderline()) css += "text-decoration:underline;";
    if (properties.IsStrikeOut()) css += "text-decoration:line-through;";
    if (properties.VerticalAlign == 1) css += "vertical-align:sub;";
    else if (properties.VerticalAlign == 2) css += "vertical-align:super;";
  }
  if (!properties.FontName.empty()) {
    css += "font-family:";
    css += properties.FontName;
    css += ';';
  }
  if (!properties.Color.empty()) {
    css += "color:";
    css += properties.Color;
    css += ';';
  }
  if (!properties.BackgroundColor.empty()) {
    css += "background-color:";
    css += properties.BackgroundColor;
    css += ';';
  }
  if (!properties.HighlightColor.empty()) {  // after the background colour, so it wins
    css += "background-color:";
    css += properties.HighlightColor;
    css += ';';
  }
  if (properties.FontSize != 0) css += GetFontSizeStyle(properties.FontSize);
  if (properties.Direction == 1) css += "direction:rtl;";

  const std::string language = properties.Language.empty() ? std::string() : GetLanguageAttributes(properties.Language);
  const bool span = !css.empty() || !language.empty();
  start.clear();
  end.clear();
  if (span) {
    start += "<span";
    if (!css.empty()) {
      start += " style=";
      start += kCrLf;
      start += kContentIndent;
      start += '"';
      start += css;
      start += '"';
    }
    start += language;
    start += '>';
  }
  for (int i = elementCount - 1; i >= 0; --i) {
    start += '<';
    start += elements[i];
    start += '>';
  }
  for (int i = 0; i < elementCount; ++i) {
    end += "</";
    end += elements[i];
    end += '>';
  }
  if (span) end += "</span>";
}

std::string TCustomTranslator::EncodeText(std::u16string_view text) {
  // Called for every text run: one pass, one allocation in the common case.
  //   " & < >                  -> &quot; &amp; &lt; &gt;
  //   surrogate pair           -> one reference to its code point
  //   lone surrogate, U+FFFE, U+FFFF -> &#65533; (no characters; XML forbids them)
  //   other units of 128 or up -> &#n;
  //   U+0000-U+001F but TAB, LF, CR -> dropped (XML does not allow them)
  //   everything else below 128 is copied, the apostrophe too.
  // Stretches of characters that are copied go over in one step each.
  static constexpr auto kCopied = [] {
    std::array<bool, 128> copied{};
    for (int c = 0x20; c < 128; ++c) copied[c] = c != '"' && c != '&' && c != '<' && c != '>';
    copied['\t'] = copied['\n'] = copied['\r'] = true;
    return copied;
  }();
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 8);
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t* stretch = p;
    while (p < end && *p < 128 && kCopied[*p]) ++p;
    if (p != stretch) {
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(p - stretch));
      char* to = out.data() + at;
      for (; stretch < p; ++stretch) *to++ = static_cast<char>(*stretch);
      if (p == end) break;
    }
    const char16_t c = *p++;
    if (c < 128) {
      switch (c) {
        case u'"': out.append("&quot;", 6); break;
        case u'&': out.append("&amp;", 5); break;
        case u'<': out.append("&lt;", 4); break;
        case u'>': out.append("&gt;", 4); break;
        default: break;  // the control characters that XML does not allow
      }
      continue;
    }
    std::uint32_t code = c;
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
        const std::uint32_t high = static_cast<std::uint32_t>(c) - 0xD800u;
        const std::uint32_t low = static_cast<std::uint32_t>(*p++) - 0xDC00u;
        code = 0x10000u + (high << 10) + low;
      } else {
        code = 0xFFFD;
      }
    } else if (c >= 0xFFFE) {
      code = 0xFFFD;
    }
    AppendCharacterReference(out, code);
  }
  return out;
}

std::string TCustomTranslator::DocTypeDeclaration(std::string_view rootName, std::string_view publicId,
                                                  std::string_view systemId) {
  std::string result;
  result.reserve(rootName.size() + publicId.size() + systemId.size() + 24);
  result += "<!DOCTYPE ";
  result += rootName;
  result += " PUBLIC \"";
  result += publicId;
  result += "\" \"";
  result += systemId;
  result += "\">";
  return result;
}

bool TCustomTranslator::IsLinkTarget(const std::string& elementName, const std::string& attributeName) {
  return elementName == "a" && attributeName == "target";
}

std::string TCustomTranslator::ParagraphStart(const TParagraphProperties& properties, TAlignmentMarkup markup) {
  if (markup == TAlignmentMarkup::None) return FormatParagraphStart(std::string(), std::string());
  const char* alignment = AlignmentName(properties.Alignment);
  const bool useAttribute = alignment != nullptr && (markup == TAlignmentMarkup::AlignAttribute ||
                                                     (markup == TAlignmentMarkup::AlignAttributeButJustify &&
                                                      properties.Alignment != 3));
  std::string attribute;
  std::string style;
  if (useAttribute) {
    attribute = " align=\"";
    attribute += alignment;
    attribute += '"';
  } else if (alignment != nullptr && markup != TAlignmentMarkup::AlignAttribute) {
    style = "text-align:";
    style += alignment;
    style += ';';
  }
  style += GetIndentStyle(properties);
  return FormatParagraphStart(style, attribute);
}

}  // namespace vexolin
