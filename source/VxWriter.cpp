#include "VxWriter.h"

#include <algorithm>

#include "VxCodePages.h"
#include "VxOptions.h"

namespace vexolin {

template <typename TSetters>
void TVxWriter::Batched(TSetters setters) {
  FApplyDeferred = true;
  FApplyPending = false;
  try {
    setters();
  } catch (...) {
    FApplyDeferred = false;
    throw;
  }
  FApplyDeferred = false;
  if (FApplyPending) {
    // The character set changes without a run of its own (SetCharset): the
    // run gets the set that was in force at the last change that asked for
    // one, as it would without the batch.
    FApplyPending = false;
    const std::int32_t charset = FCharacterProperties.Charset;
    FCharacterProperties.Charset = FPendingCharset;
    ApplyCharacterProperties();
    FCharacterProperties.Charset = charset;
  }
}

TVxWriter::TVxWriter(IVxWriterOptions* options)
    : FOptions(options), FDocument(NewDocument()), FUnicodeConverter(std::make_shared<TUnicodeConverter>()) {}

// ------------------------------------------------------ whole states

std::unique_ptr<TCharacterProperties> TVxWriter::GetCharacterProperties() const {
  return FCharacterProperties.Clone();
}

std::unique_ptr<TParagraphProperties> TVxWriter::GetParagraphProperties() const {
  return FParagraphProperties.Clone();
}

// Goes through the setters one by one, so the option gates hold and an
// unchanged state starts no run; at most one run is started for all changes,
// and the state is applied once, after the last change (the run that the
// first change would start stays empty until then, so that is the same).
void TVxWriter::SetCharacterProperties(const TCharacterProperties& value) {
  Batched([&] { SetCharacterPropertiesOneByOne(value); });
}

void TVxWriter::SetCharacterPropertiesOneByOne(const TCharacterProperties& value) {
  SetRightToLeft(value.Direction != 0);
  SetBackgroundColor(value.BackgroundColor);
  SetHighlightColor(value.HighlightColor);
  SetFontColor(value.Color);
  SetFontSize(value.FontSize);
  SetFontStyle(value.Style);
  SetFontName(value.FontName);
  SetCharset(value.Charset);
  SetLanguage(value.Language);
  if (value.VerticalAlign == 1) {
    SetSubscript(true);
  } else if (value.VerticalAlign == 2) {
    SetSuperscript(true);
  } else {
    SetSubscript(false);
    SetSuperscript(false);
  }
}

// The list level is left alone: a level set by paragraph numbering inside a
// group outlives the group. Nothing reaches the document until the next
// paragraph change or paragraph break.
void TVxWriter::SetParagraphProperties(const TParagraphProperties& value) {
  FParagraphProperties.Alignment = value.Alignment;
  FParagraphProperties.Direction = value.Direction;
  FParagraphProperties.IsListItem = value.IsListItem;
  FParagraphProperties.LeftIndent = value.LeftIndent;
  FParagraphProperties.RightIndent = value.RightIndent;
  FParagraphProperties.FirstLineIndent = value.FirstLineIndent;
}

void TVxWriter::ResetCharacterProperties() {
  Batched([this] { ResetCharacterPropertiesOneByOne(); });
}

void TVxWriter::ResetCharacterPropertiesOneByOne() {
  TVxOptionsOptimize* defaults = FOptions->GetOptionsOptimize();
  SetBackgroundColor(std::string());
  SetHighlightColor(std::string());
  SetCharset(FDefaultCharset);
  SetFontColor(defaults->GetDefaultFontColor());
  SetFontName(defaults->GetDefaultFontName());
  SetFontSize(defaults->GetDefaultFontSize());
  SetFontStyle(TFontStyles());
  SetSubscript(false);
  SetSuperscript(false);
  SetHidden(false);
}

void TVxWriter::ResetParagraphProperties() {
  SetAlignment(0);
  SetListItem(false);
  SetListLevel(0);
  SetLeftIndent(0);
  SetRightIndent(0);
  SetFirstIndent(0);
  FInList = false;
}

// An empty last run is reused, so several changes without text between them
// give one run.
void TVxWriter::ApplyCharacterProperties() {
  if (FApplyDeferred) {
    FApplyPending = true;
    FPendingCharset = FCharacterProperties.Charset;
    return;
  }
  TParagraphNode* paragraph = FDocument->LastParagraph();
  paragraph->AddTextNodeIfNeeded();
  paragraph->LastRun()->ShareCharacterProperties(CharacterSnapshot());
}

std::shared_ptr<TCharacterProperties> TVxWriter::CharacterSnapshot() {
  // Documents switch among a limited number of formattings (plain, bold, a
  // link style, ...), so one snapshot per formatting serves the document.
  if (FSnapshot && *FSnapshot == FCharacterProperties) return FSnapshot;
  auto found = FSnapshots.find(FCharacterProperties);
  if (found != FSnapshots.end()) return FSnapshot = found->second;
  if (FSnapshots.size() >= kMaxSnapshots) FSnapshots.clear();  // the runs keep theirs
  FSnapshot = std::make_shared<TCharacterProperties>(FCharacterProperties);
  FSnapshots.emplace(FCharacterProperties, FSnapshot);
  return FSnapshot;
}

void TVxWriter::ApplyParagraphProperties() {
  FDocument->LastParagraph()->AssignParagraphProperties(FParagraphProperties);
}

// ------------------------------------------------- character setters

void TVxWriter::SetFontName(const std::string& name) {
  if (!Gate(opFontName) || FCharacterProperties.FontName == name) return;
  FCharacterProperties.FontName = name;
  ApplyCharacterProperties();
}

void TVxWriter::SetFontSize(std::int32_t size) {
  if (!Gate(opFontSize) || FCharacterProperties.FontSize == size) return;
  FCharacterProperties.FontSize = size;
  ApplyCharacterProperties();
}

void TVxWriter::SetFontStyle(TFontStyles style) {
  if (!Gate(opFontStyle) || FCharacterProperties.Style == style) return;
  FCharacterProperties.Style = style;
  ApplyCharacterProperties();
}

void TVxWriter::SetFontColor(const std::string& colour) {
  if (!Gate(opFontColor) || FCharacterProperties.Color == colour) return;
  FCharacterProperties.Color = colour;
  ApplyCharacterProperties();
}

void TVxWriter::SetBackgroundColor(const std::string& colour) {
  if (!Gate(opFontBGColor) || FCharacterProperties.BackgroundColor == colour) return;
  FCharacterProperties.BackgroundColor = colour;
  ApplyCharacterProperties();
}

void TVxWriter::SetHighlightColor(const std::string& colour) {
  if (!Gate(opFontHLColor) || FCharacterProperties.HighlightColor == colour) return;
  FCharacterProperties.HighlightColor = colour;
  ApplyCharacterProperties();
}

void TVxWriter::SetRightToLeft(bool value) {
  const std::uint8_t direction = value ? 1 : 0;
  if (FCharacterProperties.Direction == direction) return;
  FCharacterProperties.Direction = direction;
  ApplyCharacterProperties();
}

void TVxWriter::SetSubscript(bool value) {
  if (value == GetSubscript()) return;
  FCharacterProperties.VerticalAlign = value ? 1 : 0;
  ApplyCharacterProperties();
}

void TVxWriter::SetSuperscript(bool value) {
  if (value == GetSuperscript()) return;
  FCharacterProperties.VerticalAlign = value ? 2 : 0;
  ApplyCharacterProperties();
}

// The comparison uses the code as passed; only what is stored turns the
// document's default language into "no language".
void TVxWriter::SetLanguage(const std::string& code) {
  if (!FOptions->GetConvertLanguage() || FCharacterProperties.Language == code) return;
  FCharacterProperties.SetLanguage(code == FOptions->GetDefaultLanguage() ? std::string() : code);
  ApplyCharacterProperties();
}

// Not a run change: the character set reaches a run with the next
// ApplyCharacterProperties.
void TVxWriter::SetCharset(std::int32_t charset) {
  if (FCharacterProperties.Charset == charset) return;
  FCharacterProperties.Charset = charset;
  FUnicodeConverter->SetCharset(charset);
}

// ------------------------------------------------- paragraph setters

void TVxWriter::SetAlignment(std::uint8_t value) {
  if (FParagraphProperties.Alignment == value) return;
  FParagraphProperties.Alignment = value;
  ApplyParagraphProperties();
}

void TVxWriter::SetParagraphRightToLeft(bool value) {
  const std::uint8_t direction = value ? 1 : 0;
  if (FParagraphProperties.Direction == direction) return;
  FParagraphProperties.Direction = direction;
  ApplyParagraphProperties();
}

void TVxWriter::SetListLevel(std::uint8_t value) {
  if (FParagraphProperties.ListLevelKind == value) return;
  FParagraphProperties.ListLevelKind = value;
  ApplyParagraphProperties();
}

void TVxWriter::SetListItem(bool value) {
  if (FParagraphProperties.IsListItem == value) return;
  FParagraphProperties.IsListItem = value;
  ApplyParagraphProperties();
}

void TVxWriter::SetLeftIndent(std::int32_t twips) {
  if (FParagraphProperties.LeftIndent == twips) return;
  FParagraphProperties.LeftIndent = twips;
  ApplyParagraphProperties();
}

void TVxWriter::SetRightIndent(std::int32_t twips) {
  if (FParagraphProperties.RightIndent == twips) return;
  FParagraphProperties.RightIndent = twips;
  ApplyParagraphProperties();
}

void TVxWriter::SetFirstIndent(std::int32_t twips) {
  if (FParagraphProperties.FirstLineIndent == twips) return;
  FParagraphProperties.FirstLineIndent = twips;
  ApplyParagraphProperties();
}

// ------------------------------------------------------------- text

// A tab becomes a run of its own that holds the tab markup, finished, with the
// current attributes but no font family; the text after it starts a new run.
// Plain text takes the TAB character itself.
void TVxWriter::WriteTab() {
  if (FOptions->GetConvertToPlainText()) {
    FDocument->AppendCharToLastRun(u'\t');
    return;
  }
  ApplyCharacterProperties();
  FDocument->LastParagraph()->LastRun()->Properties().FontName.clear();
  FDocument->AppendEncodedText(AnsiToUtf16(FOptions->GetTabString()));
  ApplyCharacterProperties();
}

void TVxWriter::WriteChar(char character) {
  if (FHidden) return;
  const auto b = static_cast<unsigned char>(character);
  switch (b) {
    case 0:
    case 12:
      return;
    case 10:
      FDocument->AddParagraph();
      ApplyParagraphProperties();
      ApplyCharacterProperties();
      return;
    case 9:
      WriteTab();
      return;
    default: {
      char16_t units[TUnicodeConverter::kMaxUnitsPerByte];
      const int count = FUnicodeConverter->ConvertCharTo(b, units);
      for (int k = 0; k < count; ++k) FDocument->AppendCharToLastRun(units[k]);
    }
  }
}

void TVxWriter::WriteChars(const char* bytes, std::size_t count) {
  if (FHidden) return;
  TUnicodeConverter& converter = *FUnicodeConverter;
  std::size_t i = 0;
  while (i < count) {
    // A stretch of plain bytes is converted into the scratch buffer and
    // joins the last run in one append; the bytes with a meaning of their own
    // go through WriteChar.
    const std::size_t chunk = std::min(count - i, kScratchSize);
    FScratch.resize(chunk * TUnicodeConverter::kMaxUnitsPerByte);
    char16_t* out = FScratch.data();
    std::size_t produced = 0;
    const std::size_t end = i + chunk;
    // In single-byte mode the converter turns a byte below 128 into the unit
    // of the same value without consulting a code page (nor any state), so
    // that case is taken here; every other byte goes through the converter.
    const bool singleByte = !converter.GetIsDoubleByte();
    for (; i < end; ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b <= 12 && (b == 0 || b == 9 || b == 10 || b == 12)) break;
      if (singleByte && b < 0x80)
        out[produced++] = static_cast<char16_t>(b);
      else
        produced += static_cast<std::size_t>(converter.ConvertCharTo(b, out + produced));
    }
    if (produced != 0) {
      FScratch.resize(produced);
      FDocument->LastParagraph()->LastRun()->AppendText(FScratch);
    }
    if (i < end) WriteChar(bytes[i++]);
  }
}

}  // namespace vexolin
