#include "VxBase.h"

#include "VxCodePages.h"
#include "VxException.h"
#include "VxFormatter.h"
#include "VxTranslatorFactory.h"
#include "VxUnicode.h"
#include "VxXhtmlTranslator.h"

namespace vexolin {

namespace {

constexpr const char* kVersion = "4.7";

// ` name="value"`, or empty for an empty value. The value is the host's
// markup and goes in as it stands.
std::string ListAttribute(const char* attribute, const std::string& value) {
  if (value.empty()) return value;
  std::string result;
  result.reserve(value.size() + 10);
  result += ' ';
  result += attribute;
  result += "=\"";
  result += value;
  result += '"';
  return result;
}

}  // namespace

TVxBase::TVxBase(TComponent* owner) : TComponent(owner) {
  FontConversionOptions = TFontConversionOptions{opFontName, opFontSize, opFontStyle, opFontColor, opFontBGColor};
  FFormatter = std::make_shared<TVxFormatter>();
  HyperlinkList.Clear();
  DocumentType = dtXHTML_10_Strict;
  FPictureAdapter.reset();
  IncludeDocType = true;
  IncludeXMLDeclaration = true;
  LogLevel = logInfo;
  TabString.clear();
  for (int i = 0; i < 8; ++i) TabString += "&nbsp;";
  // Not through SetDocumentType: the stored type already equals the value.
  FTranslator = std::make_shared<TXHTML10StrictTranslator>();
  ElementClasses.Clear();
  ElementStyles.Clear();
  FOptionsHead = new TVxOptionsHead(this);
  FOptionsOptimize = new TVxOptionsOptimize(this);
  ConvertUsingPrettyIndents = true;
  ReplaceFonts.Clear();
  // Order matters: ReplaceFont applies every matching line in turn.
  ReplaceFonts.Add("Arial=Arial,Helvetica,sans-serif");
  ReplaceFonts.Add("Courier=Courier,monospace");
  ReplaceFonts.Add("Symbol=Symbol");
  ReplaceFonts.Add("Times=Times,serif");
}

TVxBase::~TVxBase() {
  HyperlinkList.Clear();
  ElementClasses.Clear();
  ElementStyles.Clear();
  // Both are owned by this component as well; deleting them here takes them
  // off the owner's list, so TComponent does not free them a second time.
  delete FOptionsHead;
  FOptionsHead = nullptr;
  delete FOptionsOptimize;
  FOptionsOptimize = nullptr;
  ReplaceFonts.Clear();
}

// ------------------------------------------------------------ properties

void TVxBase::SetConvertUsingPrettyIndents(bool value) { ConvertUsingPrettyIndents = value; }

void TVxBase::SetDebugMode(bool value) {
  if (value) throw Exception("Please compile with symbol VX_DEBUG first");
  DebugMode = false;
}

void TVxBase::SetDocumentType(TDocumentType value) {
  if (value == DocumentType) return;  // keeps the current translator object
  auto translator = CreateTranslator(value);  // raises for a value outside the enumeration
  DocumentType = value;
  FTranslator = std::move(translator);
}

void TVxBase::SetHyperlinkList(const TStringList& value) { HyperlinkList.Assign(value); }

void TVxBase::SetReplaceFonts(const TStringList& value) { ReplaceFonts.Assign(value); }

std::string TVxBase::GetVersion() const { return kVersion; }

void TVxBase::SetVersion(const std::string& /*value*/) {}

void TVxBase::SetAborted(bool value) {
  FAborted = value;
  if (value) FStopReading = true;
}

std::shared_ptr<IVxPictureAdapter> TVxBase::GetPictureAdapter() const {
  if (ConvertPictures && !FPictureAdapter) throw Exception("Property TVxBase.PictureAdapter is not assigned");
  return FPictureAdapter;
}

// ------------------------------------------------------------------- log

void TVxBase::Log(TLogLevel level, const std::string& message) {
  if (OnLog && level >= LogLevel) OnLog(this, level, message);
}

void TVxBase::Log(TLogLevel level, const std::u16string& message) {
  // Convert only what passes the filter.
  if (OnLog && level >= LogLevel) OnLog(this, level, Utf16ToAnsi(message));
}

// ---------------------------------------------------------- font names

void TVxBase::ReplaceFont(std::string& FontName) {
  if (OnReplaceFont) {
    OnReplaceFont(this, FontName);
    return;
  }
  // Every line is tried against the name as it stands by then, so a later
  // line can replace a replacement again. The value comes from the first line
  // of that name (ignoring case), which is what a keyed lookup gives.
  const int count = ReplaceFonts.Count();
  for (int i = 0; i < count; ++i) {
    const std::string name = ReplaceFonts.GetName(i);
    if (!name.empty() && FontName.starts_with(name)) FontName = ReplaceFonts.GetValue(name);
  }
}

// ------------------------------------------------------- element markup

std::string TVxBase::GetParagraphTag() const { return "<p"; }

std::string TVxBase::GetClassAttribute(const std::string& element) const {
  return ListAttribute("class", ElementClasses.GetValue(element));
}

std::string TVxBase::GetElementStyleAttribute(const std::string& element) const {
  return ListAttribute("style", ElementStyles.GetValue(element));
}

std::string TVxBase::GetElementStyle(const std::string& element) const { return ElementStyles.GetValue(element); }

std::string TVxBase::GetOrderedListStart() const {
  return "<ol" + GetClassAttribute("ol") + GetElementStyleAttribute("ol") + ">";
}

std::string TVxBase::GetUnorderedListStart() const {
  return "<ul" + GetClassAttribute("ul") + GetElementStyleAttribute("ul") + ">";
}

std::string TVxBase::GetListItemStart() const {
  return "<li" + GetClassAttribute("li") + GetElementStyleAttribute("li") + ">";
}

std::string TVxBase::GetEmptyParagraph() const {
  return "    " + GetParagraphTag() + GetClassAttribute("p") + GetElementStyleAttribute("p") + ">\r\n    </p>\r\n";
}

std::string TVxBase::GetLineBreak() const {
  return "<br" + GetClassAttribute("br") + GetElementStyleAttribute("br") + FTranslator->GetEmptyElementEnd();
}

std::string TVxBase::GetEmptyElementEnd() const { return FTranslator->GetEmptyElementEnd(); }

// ----------------------------------------------------- option forwarders

const std::string& TVxBase::GetDefaultFontColor() const { return GetOptionsOptimize()->GetDefaultFontColor(); }
const std::string& TVxBase::GetDefaultFontName() const { return GetOptionsOptimize()->GetDefaultFontName(); }
std::int32_t TVxBase::GetDefaultFontSize() const { return GetOptionsOptimize()->GetDefaultFontSize(); }
bool TVxBase::GetIncludeDefaultFontStyle() const { return GetOptionsOptimize()->GetIncludeDefaultFontStyle(); }

bool TVxBase::GetAddOuterHTML() const { return FOptionsHead->GetAddOuterHTML(); }
void TVxBase::SetAddOuterHTML(bool value) { FOptionsHead->SetAddOuterHTML(value); }
const std::string& TVxBase::GetDocumentTitle() const { return FOptionsHead->GetDocumentTitle(); }
void TVxBase::SetDocumentTitle(const std::string& value) { FOptionsHead->SetDocumentTitle(value); }
TStringList& TVxBase::GetHeadTags() const { return FOptionsHead->GetHeadTags(); }
const std::string& TVxBase::GetMetaAuthor() const { return FOptionsHead->GetMetaAuthor(); }
void TVxBase::SetMetaAuthor(const std::string& value) { FOptionsHead->SetMetaAuthor(value); }
const std::string& TVxBase::GetMetaContentType() const { return FOptionsHead->GetMetaContentType(); }
const std::string& TVxBase::GetMetaDescription() const { return FOptionsHead->GetMetaDescription(); }
void TVxBase::SetMetaDescription(const std::string& value) { FOptionsHead->SetMetaDescription(value); }
const std::string& TVxBase::GetMetaKeywords() const { return FOptionsHead->GetMetaKeywords(); }
void TVxBase::SetMetaKeywords(const std::string& value) { FOptionsHead->SetMetaKeywords(value); }
TMetaOptions TVxBase::GetMetaOptions() const { return FOptionsHead->GetMetaOptions(); }
void TVxBase::SetMetaOptions(TMetaOptions value) { FOptionsHead->SetMetaOptions(value); }
TStringList& TVxBase::GetMetaTags() const { return FOptionsHead->GetMetaTags(); }
TStringList& TVxBase::GetStyleSheetInclude() const { return FOptionsHead->GetStyleSheetInclude(); }
const std::string& TVxBase::GetStyleSheetLink() const { return FOptionsHead->GetStyleSheetLink(); }
void TVxBase::SetStyleSheetLink(const std::string& value) { FOptionsHead->SetStyleSheetLink(value); }

}  // namespace vexolin

// ---- run encoding and hyperlinks

namespace vexolin {

namespace {

// True when the link text names a scheme whose address runs script or carries
// inline content: javascript:, vbscript: or data:. Leading spaces and control
// characters count for nothing, and neither do control characters inside the
// scheme (browsers drop tabs and line breaks there), and letter case is
// ignored.
bool IsScriptLink(const std::u16string& linkText) {
  std::size_t i = 0;
  while (i < linkText.size() && linkText[i] <= u' ') ++i;
  std::string scheme;
  for (; i < linkText.size() && scheme.size() <= 10; ++i) {
    char16_t c = linkText[i];
    if (c < u' ' || c == 0x7F) continue;
    if (c == u':') return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c >= 0x80) return false;
    scheme += static_cast<char>(c);
  }
  return false;
}

std::u16string LinkMarkup(const std::u16string& address, const std::string& target, const std::u16string& text) {
  std::u16string link = u"<a href=\"";
  link += address;
  link += u'"';
  link += AnsiToUtf16(target);
  link += u'>';
  link += text;
  link += u"</a>";
  return link;
}

// Each pair of consecutive spaces, counted from the left, becomes two
// non-breaking spaces; the last space of an odd row stays.
std::u16string ProtectSpaces(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 2 * 10);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
      out += u"&nbsp;&nbsp;";
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool HasNonAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

std::string TVxBase::EncodeTextNode(ISimpleDomTextNode* TextElement) {
  if (OnBeforeEncode) OnBeforeEncode(this, TextElement);

  // The run's properties change only where a step below changes them; runs
  // that share their properties object (TTextNode) keep sharing it otherwise.
  // Handlers may change the run, so the properties are read afresh after
  // each of them.
  const TCharacterProperties* p = &TextElement->ReadProperties();
  auto change = [&]() -> TCharacterProperties& {
    TCharacterProperties& own = TextElement->Properties();
    p = &own;
    return own;
  };
  if (GetIncludeDefaultFontStyle()) {
    if (p->FontName == GetDefaultFontName() && !p->FontName.empty()) change().FontName.clear();
    if (p->Color == GetDefaultFontColor() && !p->Color.empty()) change().Color.clear();
    if (p->FontSize == GetDefaultFontSize() && p->FontSize != 0) change().FontSize = 0;
  }

  if (p->FontName == "Symbol") {
    change().FontName.clear();
    // Ready markup (a tab string, a line break, a picture) is no Symbol text:
    // mapping its letters would break it.
    if (!TextElement->GetEncoded()) TextElement->SetText(SymbolTextToUnicode(TextElement->GetText()));
  }

  // The escaped text is ASCII, so as long as nothing below changes the run's
  // text, this is also its 8-bit form for the inline markup.
  std::string encoded;
  bool encodedIsText = false;
  const bool readyMarkup = TextElement->GetEncoded();
  if (!readyMarkup) {
    encoded = FTranslator->Encode(TextElement->GetText());
    TextElement->SetText(AnsiToUtf16(encoded));
    TextElement->SetEncoded(true);
    encodedIsText = true;
  }

  // Ready markup (a picture, a line break, a tab string) inside link text is
  // no link text: as a link it would end up inside an href attribute. It
  // loses the link's underline and colour all the same.
  if (ConvertHyperlinks && p->IsUnderline() && p->Color == "#0000ff") {
    if (!readyMarkup) {
      ConvertHyperlink(TextElement);
      encodedIsText = false;
    }
    // The link is neither underlined nor coloured by the inline markup.
    TCharacterProperties& own = change();
    own.SetUnderline(false);
    own.Color.clear();
  }

  if (ConvertSpaces && TextElement->GetText().find(u"  ") != std::u16string::npos) {
    TextElement->SetText(ProtectSpaces(TextElement->GetText()));
    encodedIsText = false;
  }

  if (OnAfterEncode) {
    OnAfterEncode(this, TextElement);
    p = &TextElement->ReadProperties();
    encodedIsText = false;
  }

  // A font name is 8-bit text, read from the document's font table as it
  // stands. Bytes above 127 would make the markup neither ASCII nor the
  // encoding the head declares (and an XHTML document ill-formed); they
  // become character references, as the text's characters do.
  if (HasNonAscii(p->FontName)) change().FontName = FTranslator->Encode(AnsiToUtf16(p->FontName));

  return FTranslator->FormatText(encodedIsText ? encoded : Utf16ToAnsi(TextElement->GetText()), *p);
}

void TVxBase::ConvertHyperlink(ISimpleDomTextNode* TextElement) {
  std::u16string linkText = TextElement->GetText();
  if (OnHyperlink) {
    OnHyperlink(this, linkText);
  } else {
    std::string target;
    if (HyperlinkOptions.Contains(hoOpenInNewBrowser) && FTranslator->IsAttributeSupported("a", "target"))
      target = " target=\"_blank\"";
    if (!LinkFromList(linkText, target)) LinkDefault(linkText, target);
  }
  TextElement->SetText(std::move(linkText));
}

bool TVxBase::LinkFromList(std::u16string& linkText, const std::string& target) {
  if (!HyperlinkOptions.Contains(hoUseHyperlinkList)) return false;
  const std::string address = HyperlinkList.GetValue(Utf16ToAnsi(linkText));
  if (address.empty()) {
    Log(logWarning, u"Unknown hyperlink text: \"" + linkText + u"\"");
    return false;
  }
  linkText = LinkMarkup(AnsiToUtf16(address), target, linkText);
  return true;
}

void TVxBase::LinkDefault(std::u16string& linkText, const std::string& target) {
  // A document must not plant script in the reader's browser: such a run
  // stays plain text.
  if (IsScriptLink(linkText)) return;

  if (HyperlinkOptions.Contains(hoReplaceEMailLinks)) {
    const std::size_t at = linkText.find(u'@');
    if (at != std::u16string::npos && at > 0) {
      linkText = LinkMarkup(u"mailto:" + linkText, "", linkText);
      return;
    }
  }
  if (linkText.starts_with(u"http:") || !HyperlinkOptions.Contains(hoRequireHTTP))
    linkText = LinkMarkup(linkText, target, linkText);
}

}  // namespace vexolin
