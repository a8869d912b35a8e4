// The interfaces of the conversion pipeline that are not tied to one class:
// the code-page converter, the line formatter, the markup translator, the
// component's options as the document builder sees them, the host's picture
// adapter, the document builder, the parser and the body renderer.
//
// Reference-counted interfaces are held through std::shared_ptr. The order of
// the operations follows the order of their contract.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxSimpleDomInterfaces.h"
#include "VxTypes.h"

namespace vexolin {

class TStream;
class TVxOptionsOptimize;

// Turns the text bytes of an RTF character set into UTF-16.
class IUnicodeConverter {
public:
  virtual ~IUnicodeConverter() = default;
  virtual std::int32_t GetCharset() const = 0;
  virtual void SetCharset(std::int32_t charset) = 0;
  virtual bool GetIsDoubleByte() const = 0;
  virtual void SetIsDoubleByte(bool value) = 0;
  // Converts one byte; the result may be empty (the first byte of a pair).
  virtual std::u16string ConvertChar(char character) = 0;
};

// Turns a piece of markup into one indented output line.
class IVxFormatter {
public:
  virtual ~IVxFormatter() = default;
  virtual void SetIndentLevel(std::int32_t level) = 0;
  virtual void SetIndentString(const std::string& value) = 0;
  virtual void SetLineBreak(const std::string& value) = 0;
  virtual std::int32_t GetIndentLevel() const = 0;
  virtual std::string GetLineBreak() const = 0;
  virtual std::string GetIndentString() const = 0;
  virtual std::string FormatLine(const std::string& text) = 0;
  virtual std::string IndentAndFormat(const std::string& text) = 0;
  virtual std::string OutdentAndFormat(const std::string& text) = 0;
  virtual std::string GetIndent(std::int32_t count) const = 0;
  virtual std::string GetCurrentIndent() const = 0;
};

// Everything that depends on the output document type.
class IVxTranslator {
public:
  virtual ~IVxTranslator() = default;
  virtual std::string GetLanguageAttributes(const std::string& language) = 0;
  virtual std::string Encode(const std::u16string& text) = 0;
  virtual std::string FormatText(const std::string& text, const TCharacterProperties& properties) = 0;
  virtual std::string GetEmptyElementEnd() = 0;
  virtual std::string GetDocType() = 0;
  virtual std::string GetFontSizeStyle(std::int32_t size) = 0;
  virtual std::string GetContentIndent() = 0;
  virtual std::string FormatParagraphStart(const std::string& style, const std::string& alignmentAttribute) = 0;
  virtual std::string GetParagraphStart(const TParagraphProperties& properties) = 0;
  virtual std::string GetHtmlStartTag() = 0;
  virtual std::string GetStyleAttribute(const std::string& style) = 0;
  virtual bool IsTransitional() = 0;
  virtual bool IsXml() = 0;
  virtual bool RequiresDocType() = 0;
  virtual void SetFontSizeScale(TFontSizeScale scale) = 0;
  virtual void SetParagraphDefaults(const std::string& tagStart, const std::string& style) = 0;
  virtual bool IsElementSupported(const std::string& elementName) = 0;
  virtual bool IsAttributeSupported(const std::string& elementName, const std::string& attributeName) = 0;
};

// The component's options as the document builder reads them. The component
// implements it without reference counting: a builder holds a plain pointer.
class IVxWriterOptions {
public:
  virtual ~IVxWriterOptions() = default;
  virtual bool GetConvertLanguage() const = 0;
  virtual std::string GetDefaultLanguage() const = 0;
  virtual TFontConversionOptions GetFontConversionOptions() const = 0;
  virtual TVxOptionsOptimize* GetOptionsOptimize() const = 0;
  virtual std::string GetTabString() const = 0;
  // Plain text is asked for: a tab is then a TAB character, not the tab
  // string.
  virtual bool GetConvertToPlainText() const = 0;
};

// The host's picture handler. While pictures are converted the parser calls
// NextPicture, GetPictureInformation, WriteByte, EndPicture and GetHTML; the
// file conversion sets the output file name before and clears it after.
class IVxPictureAdapter {
public:
  virtual ~IVxPictureAdapter() = default;
  virtual std::u16string GetOutputFileName() const = 0;
  virtual void SetOutputFileName(const std::u16string& value) = 0;
  virtual std::string GetPictureURLPrefix() const = 0;
  virtual void SetPictureURLPrefix(const std::string& value) = 0;
  virtual TStream* GetStream() const = 0;
  virtual void SetStream(TStream* value) = 0;
  virtual TPictureInformation* GetPictureInformation() = 0;
  virtual void NextPicture() = 0;
  virtual void BeginPicture() = 0;
  virtual void WriteByte(std::uint8_t value) = 0;
  virtual void EndPicture() = 0;
  virtual std::string GetHTML() = 0;
};

// The document builder that the parser drives.
class IVxWriter {
public:
  virtual ~IVxWriter() = default;
  virtual std::unique_ptr<TCharacterProperties> GetCharacterProperties() const = 0;
  virtual void SetCharacterProperties(const TCharacterProperties& value) = 0;
  virtual std::unique_ptr<TParagraphProperties> GetParagraphProperties() const = 0;
  virtual void SetParagraphProperties(const TParagraphProperties& value) = 0;
  virtual void ResetCharacterProperties() = 0;
  virtual void ApplyCharacterProperties() = 0;
  virtual void SetAlignment(std::uint8_t value) = 0;
  virtual std::int32_t GetDefaultCharset() const = 0;
  virtual void SetDefaultCharset(std::int32_t value) = 0;
  virtual bool GetInList() const = 0;
  virtual void SetInList(bool value) = 0;
  virtual void SetListLevel(std::uint8_t value) = 0;
  virtual std::uint8_t GetListLevel() const = 0;
  virtual void SetListItem(bool value) = 0;
  virtual bool GetListItem() const = 0;
  virtual void SetDocumentFontName(const std::string& name) = 0;
  virtual std::string GetDocumentFontName() const = 0;
  virtual void SetFontColor(const std::string& colour) = 0;
  virtual void SetBackgroundColor(const std::string& colour) = 0;
  virtual void SetHighlightColor(const std::string& colour) = 0;
  virtual void SetCharset(std::int32_t charset) = 0;
  virtual void SetFontStyle(TFontStyles style) = 0;
  virtual TFontStyles GetFontStyle() const = 0;
  virtual void SetFontSize(std::int32_t size) = 0;
  virtual bool GetHidden() const = 0;
  virtual void SetHidden(bool value) = 0;
  virtual void SetSuperscript(bool value) = 0;
  virtual bool GetSubscript() const = 0;
  virtual void SetSubscript(bool value) = 0;
  virtual bool GetSuperscript() const = 0;
  virtual void SetLanguage(const std::string& code) = 0;
  virtual void SetLeftIndent(std::int32_t twips) = 0;
  virtual void SetRightIndent(std::int32_t twips) = 0;
  virtual void SetFirstIndent(std::int32_t twips) = 0;
  virtual std::shared_ptr<ISimpleDomDocument> GetDocument() const = 0;
  virtual void SetFontName(const std::string& name) = 0;
  virtual void SetRightToLeft(bool value) = 0;
  virtual void SetParagraphRightToLeft(bool value) = 0;
  virtual void WriteChar(char character) = 0;
  virtual void ResetParagraphProperties() = 0;
};

// The RTF parser.
class IVxReader {
public:
  virtual ~IVxReader() = default;
  virtual void Parse(const std::string& text) = 0;
};

// The body renderer.
class IVxOutputWriter {
public:
  virtual ~IVxOutputWriter() = default;
  virtual std::shared_ptr<ISimpleDomDocument> GetDocument() const = 0;
  virtual void SetDocument(std::shared_ptr<ISimpleDomDocument> document) = 0;
  virtual void SetConvertToPlainText(bool value) = 0;
  virtual void Execute() = 0;
};

}  // namespace vexolin
