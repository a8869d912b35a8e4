#include "VxBase.h"

#include "VxCodePages.h"
#include "VxException.h"
#include "VxFormatter.h"
#include "VxTranslatorFactory.h"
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
