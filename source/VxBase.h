// TVxBase: the configuration of a conversion (published properties, the two
// option sub-components, the keyed option lists), the translator of the
// chosen document type, the line formatter, the host's picture adapter, the
// events, the log, and the small pieces of block markup that the parser, the
// renderer and the head builder insert.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "VxComponent.h"
#include "VxInterfaces.h"
#include "VxOptions.h"
#include "VxStrings.h"
#include "VxTypes.h"

namespace vexolin {

// ------------------------------------------------------------------ events
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TLogEvent = std::function<void(TObject* Sender, TLogLevel logLevel, const std::string& logText)>;
// Sender is the parser object.
using TProgressEvent = std::function<void(TObject* Sender, std::int32_t Position, bool& allowContinue)>;
using THyperlinkEvent = std::function<void(TObject* Sender, std::u16string& linkText)>;
using TEncodingEvent = std::function<void(TObject* Sender, ISimpleDomTextNode* TextElement)>;
using TReplaceFontEvent = std::function<void(TObject* Sender, std::string& FontName)>;

// The getters marked override answer through a virtual declared in one of the two bases; the other
// getters and every setter are reachable only through a TVxBase.
class TVxBase : public TComponent, public IVxWriterOptions {
public:
  explicit TVxBase(TComponent* owner = nullptr);
  // FOptionsHead and FOptionsOptimize are raw pointers marked as owned, so their lifetime is tied
  // to this object and not to whoever reads them through GetOptionsHead or GetOptionsOptimize.
  ~TVxBase() override;
  std::string ClassName() const override { return "TVxBase"; }

  // ------------------------------------------------ published properties
  bool GetConvertEmptyParagraphs() const { return ConvertEmptyParagraphs; }
  void SetConvertEmptyParagraphs(bool value) { ConvertEmptyParagraphs = value; }
  bool GetConvertHyperlinks() const { return ConvertHyperlinks; }
  void SetConvertHyperlinks(bool value) { ConvertHyperlinks = value; }
  bool GetConvertIndent() const { return ConvertIndent; }
  void SetConvertIndent(bool value) { ConvertIndent = value; }
  bool GetConvertLanguage() const override { return ConvertLanguage; }
  void SetConvertLanguage(bool value) { ConvertLanguage = value; }
  bool GetConvertPictures() const { return ConvertPictures; }
  void SetConvertPictures(bool value) { ConvertPictures = value; }
  bool GetConvertSpaces() const { return ConvertSpaces; }
  void SetConvertSpaces(bool value) { ConvertSpaces = value; }
  bool GetConvertToPlainText() const override { return ConvertToPlainText; }
  void SetConvertToPlainText(bool value) { ConvertToPlainText = value; }
  bool GetConvertUsingPrettyIndents() const { return ConvertUsingPrettyIndents; }
  void SetConvertUsingPrettyIndents(bool value);
  // Can only be false: setting true raises "Please compile with symbol
  // VX_DEBUG first".
  bool GetDebugMode() const { return DebugMode; }
  void SetDebugMode(bool value);
  std::string GetDefaultLanguage() const override { return DefaultLanguage; }
  void SetDefaultLanguage(const std::string& value) { DefaultLanguage = value; }
  TDocumentType GetDocumentType() const { return DocumentType; }
  // Creates the translator of the type; setting the current type keeps it.
  void SetDocumentType(TDocumentType value);
  // A non-const reference is returned, so callers fill ElementClasses and ElementStyles in place.
  // Unlike HyperlinkList and ReplaceFonts, neither list has a setter that swaps it out whole.
  TStringList& GetElementClasses() { return ElementClasses; }
  const TStringList& GetElementClasses() const { return ElementClasses; }
  TStringList& GetElementStyles() { return ElementStyles; }
  const TStringList& GetElementStyles() const { return ElementStyles; }
  TFontConversionOptions GetFontConversionOptions() const override { return FontConversionOptions; }
  void SetFontConversionOptions(TFontConversionOptions value) { FontConversionOptions = value; }
  TFontSizeScale GetFontSizeScale() const { return FontSizeScale; }
  void SetFontSizeScale(TFontSizeScale value) { FontSizeScale = value; }
  TStringList& GetHyperlinkList() { return HyperlinkList; }
  const TStringList& GetHyperlinkList() const { return HyperlinkList; }
  // Takes the new list by const reference and fills the member list, which stays a value member of
  // this object; references obtained earlier from GetHyperlinkList still refer to that member.
  void SetHyperlinkList(const TStringList& value);
  THyperlinkOptions GetHyperlinkOptions() const { return HyperlinkOptions; }
  void SetHyperlinkOptions(THyperlinkOptions value) { HyperlinkOptions = value; }
  bool GetIncludeDocType() const { return IncludeDocType; }
  void SetIncludeDocType(bool value) { IncludeDocType = value; }
  bool GetIncludeXMLDeclaration() const { return IncludeXMLDeclaration; }
  void SetIncludeXMLDeclaration(bool value) { IncludeXMLDeclaration = value; }
  TLogLevel GetLogLevel() const { return LogLevel; }
  void SetLogLevel(TLogLevel value) { LogLevel = value; }
  TStringList& GetReplaceFonts() { return ReplaceFonts; }
  const TStringList& GetReplaceFonts() const { return ReplaceFonts; }
  void SetReplaceFonts(const TStringList& value);
  std::string GetTabString() const override { return TabString; }
  void SetTabString(const std::string& value) { TabString = value; }
  // Always "4.7"; writing it changes nothing.
  std::string GetVersion() const;
  void SetVersion(const std::string& value);

  // ------------------------------------------------------------- events
  const TNotifyEvent& GetOnAfterConvert() const { return OnAfterConvert; }
  // Each handler is taken by value and moved in, so a temporary lambda is stored without a second
  // copy. Calling an empty std::function throws, so a caller has to test the handler before
  // invoking it.
  void SetOnAfterConvert(TNotifyEvent handler) { OnAfterConvert = std::move(handler); }
  const TEncodingEvent& GetOnAfterEncode() const { return OnAfterEncode; }
  void SetOnAfterEncode(TEncodingEvent handler) { OnAfterEncode = std::move(handler); }
  const TNotifyEvent& GetOnBeforeConvert() const { return OnBeforeConvert; }
  void SetOnBeforeConvert(TNotifyEvent handler) { OnBeforeConvert = std::move(handler); }
  const TEncodingEvent& GetOnBeforeEncode() const { return OnBeforeEncode; }
  void SetOnBeforeEncode(TEncodingEvent handler) { OnBeforeEncode = std::move(handler); }
  const THyperlinkEvent& GetOnHyperlink() const { return OnHyperlink; }
  // linkText comes in by non-const reference, so the handler rewrites the link text in place
  // instead of returning a new one.
  void SetOnHyperlink(THyperlinkEvent handler) { OnHyperlink = std::move(handler); }
  const TLogEvent& GetOnLog() const { return OnLog; }
  void SetOnLog(TLogEvent handler) { OnLog = std::move(handler); }
  const TProgressEvent& GetOnProgress() const { return OnProgress; }
  // The handler writes allowContinue through its reference, which gives it the only way to answer
  // the parser that reports Position.
  void SetOnProgress(TProgressEvent handler) { OnProgress = std::move(handler); }
  const TReplaceFontEvent& GetOnReplaceFont() const { return OnReplaceFont; }
  // FontName is passed by reference, so the handler's replacement becomes the font name the caller
  // keeps.
  void SetOnReplaceFont(TReplaceFontEvent handler) { OnReplaceFont = std::move(handler); }

  // --------------------------------------------------- public properties
  bool GetAborted() const { return FAborted; }
  // Stores value; true also sets the stop flag (false never clears it).
  void SetAborted(bool value);
  // This is the only member shown that can set the stop flag back to false. SetAborted(true) sets
  // it, but SetAborted(false) leaves it set.
  bool GetStopReading() const { return FStopReading; }
  void SetStopReading(bool value) { FStopReading = value; }
  // A reference to the shared pointer is returned, so reading it neither copies the pointer nor
  // changes its use count.
  const std::shared_ptr<IVxFormatter>& GetFormatter() const { return FFormatter; }
  // The pointer is replaced only when SetDocumentType receives a different type. Callers that keep
  // it across a same-type assignment still hold the live translator.
  const std::shared_ptr<IVxTranslator>& GetTranslator() const { return FTranslator; }
  // Raises "Property TVxBase.PictureAdapter is not assigned" when pictures are
  // asked for and no adapter is set.
  std::shared_ptr<IVxPictureAdapter> GetPictureAdapter() const;
  // Ownership of the adapter is shared, so the host may keep its own shared_ptr to the same
  // adapter.
  void SetPictureAdapter(std::shared_ptr<IVxPictureAdapter> value) { FPictureAdapter = std::move(value); }
  // These are const methods that return non-const pointers, so the option objects can be changed
  // even through a const TVxBase. Callers must not delete them, because this object owns them.
  TVxOptionsHead* GetOptionsHead() const { return FOptionsHead; }
  TVxOptionsOptimize* GetOptionsOptimize() const override { return FOptionsOptimize; }

  // ---------------------------------------------------------------- log
  // Passes message to OnLog when a handler is set and level is at least
  // LogLevel.
  void Log(TLogLevel level, const std::string& message);
  // This overload takes UTF-16 text, so callers holding document text need not convert it before
  // logging. The level filter is the same as in the narrow overload.
  void Log(TLogLevel level, const std::u16string& message);

  // Replaces a font name by its CSS font family list: through OnReplaceFont
  // when set, otherwise by the case-sensitive prefixes of ReplaceFonts.
  void ReplaceFont(std::string& FontName);

  // ----------------------------------------------------- element markup
  std::string GetParagraphTag() const;
  std::string GetClassAttribute(const std::string& element) const;
  std::string GetElementStyleAttribute(const std::string& element) const;
  std::string GetElementStyle(const std::string& element) const;
  std::string GetOrderedListStart() const;
  std::string GetUnorderedListStart() const;
  std::string GetListItemStart() const;
  std::string GetEmptyParagraph() const;
  std::string GetLineBreak() const;
  std::string GetEmptyElementEnd() const;

  // -------------------------------------------------- option forwarders
  const std::string& GetDefaultFontColor() const;
  const std::string& GetDefaultFontName() const;
  std::int32_t GetDefaultFontSize() const;
  bool GetIncludeDefaultFontStyle() const;
  bool GetAddOuterHTML() const;
  void SetAddOuterHTML(bool value);
  const std::string& GetDocumentTitle() const;
  void SetDocumentTitle(const std::string& value);
  // A const method hands out a mutable list, so head tags, meta tags and included style sheets can
  // be edited through a const TVxBase.
  TStringList& GetHeadTags() const;
  const std::string& GetMetaAuthor() const;
  void SetMetaAuthor(const std::string& value);
  const std::string& GetMetaContentType() const;
  const std::string& GetMetaDescription() const;
  void SetMetaDescription(const std::string& value);
  const std::string& GetMetaKeywords() const;
  void SetMetaKeywords(const std::string& value);
  TMetaOptions GetMetaOptions() const;
  void SetMetaOptions(TMetaOptions value);
  TStringList& GetMetaTags() const;
  TStringList& GetStyleSheetInclude() const;
  const std::string& GetStyleSheetLink() const;
  void SetStyleSheetLink(const std::string& value);

  // ------------------------------------------------------ run encoding
  // The markup of one text run; changes the run in place (its text, its
  // Encoded flag and some of its properties).
  std::string EncodeTextNode(ISimpleDomTextNode* TextElement);
  // Replaces the run's text by its link markup.
  void ConvertHyperlink(ISimpleDomTextNode* TextElement);

private:
  bool LinkFromList(std::u16string& linkText, const std::string& target);
  void LinkDefault(std::u16string& linkText, const std::string& target);

  bool FAborted = false;
  bool ConvertEmptyParagraphs = false;
  // Every Convert flag except ConvertUsingPrettyIndents starts false, so a fresh object converts
  // none of empty paragraphs, hyperlinks, indents, language, pictures or spaces until asked.
  bool ConvertHyperlinks = false;
  bool ConvertIndent = false;
  bool ConvertLanguage = false;
  bool ConvertPictures = false;
  bool ConvertSpaces = false;
  bool ConvertToPlainText = false;
  bool DebugMode = false;
  std::string DefaultLanguage;
  // A fresh object targets XHTML 1.0 Strict. Under a strict type the translator writes bold and
  // italic as CSS in a span rather than as b and i elements.
  TDocumentType DocumentType = dtXHTML_10_Strict;
  // All five font conversion options start on, so name, size, style, colour and background colour
  // are all converted until removed from the set.
  TFontConversionOptions FontConversionOptions{opFontName, opFontSize, opFontStyle, opFontColor, opFontBGColor};
  std::shared_ptr<IVxFormatter> FFormatter;
  TStringList HyperlinkList;
  THyperlinkOptions HyperlinkOptions;
  // Both the DOCTYPE and the XML declaration are written by default.
  bool IncludeDocType = true;
  bool IncludeXMLDeclaration = true;
  // With logInfo as the threshold, only messages at logInfo or above reach OnLog.
  TLogLevel LogLevel = logInfo;
  TNotifyEvent OnAfterConvert;
  TEncodingEvent OnAfterEncode;
  TNotifyEvent OnBeforeConvert;
  TEncodingEvent OnBeforeEncode;
  THyperlinkEvent OnHyperlink;
  TLogEvent OnLog;
  TProgressEvent OnProgress;
  TReplaceFontEvent OnReplaceFont;
  std::shared_ptr<IVxPictureAdapter> FPictureAdapter;
  std::shared_ptr<IVxTranslator> FTranslator;
  // TabString starts empty.
  std::string TabString;
  TStringList ElementClasses;
  TStringList ElementStyles;
  // fsPoint is the scale under which TCustomTranslator::GetFontSizeStyle writes the size as a
  // whole number, for example 12 becomes "font-size:12pt;". Under fsEM the same 12 gives "1em;"
  // (12/12 to two significant digits), and under fsPercent it gives "100%;".
  TFontSizeScale FontSizeScale = fsPoint;
  TVxOptionsHead* FOptionsHead = nullptr;          // owned
  TVxOptionsOptimize* FOptionsOptimize = nullptr;  // owned
  TStringList ReplaceFonts;
  // FStopReading starts false and is raised either by SetStopReading or by SetAborted(true).
  bool FStopReading = false;
  // Pretty indents is the only conversion flag that starts true.
  bool ConvertUsingPrettyIndents = true;
};

}  // namespace vexolin
