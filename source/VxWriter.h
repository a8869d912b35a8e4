// TVxWriter: the document builder that the RTF parser drives. It keeps the
// current character and paragraph formatting, filters character attributes by
// the component's font options, turns text bytes into UTF-16 and grows the
// document tree at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "VxDocument.h"
#include "VxInterfaces.h"
#include "VxTypes.h"
#include "VxUnicode.h"

namespace vexolin {

class TVxWriter : public IVxWriter {
public:
  // The options belong to the component, which outlives the builder; the
  // builder neither owns nor counts them.
  explicit TVxWriter(IVxWriterOptions* options);
  ~TVxWriter() override = default;
  TVxWriter(const TVxWriter&) = delete;
  TVxWriter& operator=(const TVxWriter&) = delete;

  std::unique_ptr<TCharacterProperties> GetCharacterProperties() const override;
  void SetCharacterProperties(const TCharacterProperties& value) override;
  std::unique_ptr<TParagraphProperties> GetParagraphProperties() const override;
  void SetParagraphProperties(const TParagraphProperties& value) override;
  void ResetCharacterProperties() override;
  void ApplyCharacterProperties() override;
  void SetAlignment(std::uint8_t value) override;
  std::int32_t GetDefaultCharset() const override { return FDefaultCharset; }
  void SetDefaultCharset(std::int32_t value) override { FDefaultCharset = value; }
  bool GetInList() const override { return FInList; }
  void SetInList(bool value) override { FInList = value; }
  void SetListLevel(std::uint8_t value) override;
  std::uint8_t GetListLevel() const override { return FParagraphProperties.ListLevelKind; }
  void SetListItem(bool value) override;
  bool GetListItem() const override { return FParagraphProperties.IsListItem; }
  // Overridable by a derived builder; stores the name and nothing else.
  void SetDocumentFontName(const std::string& name) override { FDocumentFontName = name; }
  std::string GetDocumentFontName() const override { return FDocumentFontName; }
  void SetFontColor(const std::string& colour) override;
  void SetBackgroundColor(const std::string& colour) override;
  void SetHighlightColor(const std::string& colour) override;
  void SetCharset(std::int32_t charset) override;
  void SetFontStyle(TFontStyles style) override;
  TFontStyles GetFontStyle() const override { return FCharacterProperties.Style; }
  void SetFontSize(std::int32_t size) override;
  bool GetHidden() const override { return FHidden; }
  void SetHidden(bool value) override { FHidden = value; }
  void SetSuperscript(bool value) override;
  bool GetSubscript() const override { return FCharacterProperties.VerticalAlign == 1; }
  void SetSubscript(bool value) override;
  bool GetSuperscript() const override { return FCharacterProperties.VerticalAlign == 2; }
  void SetLanguage(const std::string& code) override;
  void SetLeftIndent(std::int32_t twips) override;
  void SetRightIndent(std::int32_t twips) override;
  void SetFirstIndent(std::int32_t twips) override;
  std::shared_ptr<ISimpleDomDocument> GetDocument() const override { return FDocument; }
  void SetFontName(const std::string& name) override;
  void SetRightToLeft(bool value) override;
  void SetParagraphRightToLeft(bool value) override;
  void WriteChar(char character) override;
  void ResetParagraphProperties() override;

  // ------------------------------------------- the parser's fast paths
  // The current states themselves, so that the parser can save them at every
  // "{" without a copy on the heap.
  const TCharacterProperties& CharacterState() const { return FCharacterProperties; }
  const TParagraphProperties& ParagraphState() const { return FParagraphProperties; }
  // Exactly count calls of WriteChar, one per byte, in order.
  void WriteChars(const char* bytes, std::size_t count);
  TSimpleDomDocument* Document() const { return FDocument.get(); }

private:
  void ApplyParagraphProperties();
  bool Gate(TFontOption option) const { return FOptions->GetFontConversionOptions().Contains(option); }
  void WriteTab();

  IVxWriterOptions* FOptions;
  std::shared_ptr<TSimpleDomDocument> FDocument;
  std::int32_t FDefaultCharset = 0;
  TCharacterProperties FCharacterProperties;
  TParagraphProperties FParagraphProperties;
  bool FInList = false;
  std::shared_ptr<TUnicodeConverter> FUnicodeConverter;
  std::string FDocumentFontName;
  bool FHidden = false;
  // WriteChars converts up to kScratchSize bytes at a time into FScratch,
  // whose capacity is kept from one stretch to the next.
  static constexpr std::size_t kScratchSize = 4096;
  std::u16string FScratch;
};

}  // namespace vexolin
