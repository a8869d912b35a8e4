// The formatting and picture classes that the parts of the converter share.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "VxTypes.h"

using namespace vexolin;

namespace {

// Every field differs from its default, so equality after Clone or Assign covers each field.
TCharacterProperties FullCharacterProperties() {
  TCharacterProperties p;
  p.SetLanguage("de");
  p.Direction = 1;
  p.FontName = "Arial,Helvetica,sans-serif";
  p.Color = "#ff0000";
  p.BackgroundColor = "#00ff00";
  p.HighlightColor = "#ffff00";
  p.Style = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
  p.FontSize = 12;
  p.Charset = 204;
  p.VerticalAlign = 2;
  return p;
}

}  // namespace

TEST(SharedTypes, SetBytesFollowTheOrdinals) {
  // Bits follow the ordinals: opFontName to opFontBGColor fill bits 0 to 4 (1+2+4+8+16 = 31) and
  // opFontHLColor is bit 5 (32); 9 is bits 0 and 3 of the two hyperlink options.
  EXPECT_EQ((TFontConversionOptions{opFontName, opFontSize, opFontStyle, opFontColor, opFontBGColor}).ToByte(), 31);
  EXPECT_EQ((TFontConversionOptions{opFontHLColor}).ToByte(), 32);
  EXPECT_EQ((THyperlinkOptions{hoOpenInNewBrowser, hoRequireHTTP}).ToByte(), 9);
  EXPECT_EQ((TMetaOptions{moMetaDate, moMetaGenerator}).ToByte(), 3);
  EXPECT_EQ((TFontStyles{fsUnderline}).ToByte(), 4);
  // The sets and the document type each fit in one byte.
  EXPECT_EQ(sizeof(TFontConversionOptions), 1u);
  EXPECT_EQ(sizeof(TDocumentType), 1u);
  EXPECT_EQ(static_cast<int>(dtXHTML_20), 7);
  EXPECT_EQ(static_cast<int>(logFatal), 4);
  EXPECT_EQ(static_cast<int>(fsPercent), 3);
}

TEST(SharedTypes, NewCharacterPropertiesAreUnset) {
  TCharacterProperties p;
  EXPECT_TRUE(p.Language.empty());
  EXPECT_TRUE(p.FontName.empty());
  EXPECT_TRUE(p.Color.empty());
  EXPECT_TRUE(p.BackgroundColor.empty());
  EXPECT_TRUE(p.HighlightColor.empty());
  EXPECT_EQ(p.FontSize, 0);
  EXPECT_EQ(p.Charset, 0);
  EXPECT_EQ(p.Direction, 0);
  EXPECT_EQ(p.VerticalAlign, 0);
  EXPECT_TRUE(p.Style.Empty());
  EXPECT_FALSE(p.IsBold());
  EXPECT_FALSE(p.IsItalic());
  EXPECT_FALSE(p.IsUnderline());
  EXPECT_FALSE(p.IsStrikeOut());
}

TEST(SharedTypes, StyleBits) {
  TCharacterProperties p;
  p.Style = {fsBold, fsUnderline};
  // SetUnderline(false) clears only its own bit: bold and underline, 5, become 1.
  p.SetUnderline(false);
  EXPECT_TRUE(p.IsBold());
  EXPECT_FALSE(p.IsUnderline());
  EXPECT_EQ(p.Style.ToByte(), 1);

  TCharacterProperties q;
  q.SetUnderline(true);
  EXPECT_EQ(q.Style.ToByte(), 4);
  EXPECT_TRUE(q.IsUnderline());
  EXPECT_FALSE(q.IsStrikeOut());

  // Each style alone sets one bit and makes only its own query true.
  const std::pair<TFontStyles, int> bits[] = {{{fsBold}, 1}, {{fsItalic}, 2}, {{fsUnderline}, 4}, {{fsStrikeOut}, 8}};
  for (auto [styles, byte] : bits) {
    TCharacterProperties r;
    r.Style = styles;
    EXPECT_EQ(r.Style.ToByte(), byte);
    EXPECT_EQ(r.IsBold(), byte == 1);
    EXPECT_EQ(r.IsItalic(), byte == 2);
    EXPECT_EQ(r.IsUnderline(), byte == 4);
    EXPECT_EQ(r.IsStrikeOut(), byte == 8);
  }
}

TEST(SharedTypes, CharacterPropertiesCloneAndAssign) {
  const TCharacterProperties full = FullCharacterProperties();
  auto copy = full.Clone();
  EXPECT_EQ(*copy, full);
  // Clone gives an independent object: changing the copy leaves full as it was.
  copy->FontName = "Courier";
  EXPECT_EQ(full.FontName, "Arial,Helvetica,sans-serif");

  TCharacterProperties target;
  target.Assign(full);
  EXPECT_EQ(target, full);
  EXPECT_EQ(target.Charset, 204);
  EXPECT_EQ(target.Language, "de");
  // Assigning default properties resets every field, as the comparison with a fresh object shows.
  target.Assign(TCharacterProperties());
  EXPECT_EQ(target, TCharacterProperties());
}

TEST(SharedTypes, ParagraphPropertiesCloneAndAssign) {
  TParagraphProperties p;
  EXPECT_EQ(p, TParagraphProperties{});
  p.Alignment = 3;
  p.Direction = 1;
  p.IsListItem = true;
  p.ListLevelKind = 11;
  p.LeftIndent = 720;
  p.RightIndent = 360;
  p.FirstLineIndent = -360;
  // The same contract for paragraph properties, including a negative first-line indent.
  auto copy = p.Clone();
  EXPECT_EQ(*copy, p);
  EXPECT_EQ(copy->ListLevelKind, 11);
  TParagraphProperties q;
  q.Assign(p);
  EXPECT_EQ(q, p);
  copy->LeftIndent = 0;
  EXPECT_EQ(p.LeftIndent, 720);
}

TEST(SharedTypes, ReaderPropertiesOwnTheirCopies) {
  TCharacterProperties c = FullCharacterProperties();
  // The reader properties take the cloned objects; the comparison goes through the held pointer.
  TReaderProperties r(c.Clone(), TParagraphProperties().Clone(), rsHex, rdFontTable);
  EXPECT_EQ(*r.CharacterProperties, c);
  EXPECT_EQ(r.State, rsHex);
  EXPECT_EQ(r.Destination, rdFontTable);
  TFontDescriptor f("Symbol", 2);
  EXPECT_EQ(f.FontName, "Symbol");
  EXPECT_EQ(f.Charset, 2);
}

TEST(SharedTypes, PicturePixelsRoundUp) {
  // Pixels are the goal divided by 15, rounded up: 14 and 15 give 1, 16 gives 2, 1441 gives 97;
  // 0xFFFFFFFF is exactly 15 times 286331153 and 0xFFFFFFFE rounds up to the same, so the top of
  // the range neither overflows nor leaves int32.
  const std::pair<std::uint32_t, std::int32_t> cases[] = {
      {0, 0}, {1, 1}, {14, 1}, {15, 1}, {16, 2}, {1440, 96}, {1441, 97},
      {std::numeric_limits<std::uint32_t>::max(), static_cast<std::int32_t>(0xFFFFFFFFu / 15)},
      {0xFFFFFFFEu, static_cast<std::int32_t>(0xFFFFFFFFu / 15)}};
  for (auto [goal, pixels] : cases) {
    TPictureInformation info;
    info.HeightGoal = goal;
    info.WidthGoal = goal;
    EXPECT_EQ(info.GetHeightPixels(), pixels) << goal;
    EXPECT_EQ(info.GetWidthPixels(), pixels) << goal;
  }
}

TEST(SharedTypes, PictureInformationFromNegativeParameterAndReuse) {
  TPictureInformation info;
  EXPECT_EQ(info.PictureType, 0);
  EXPECT_EQ(info.MappingMode, 0);
  EXPECT_EQ(info.HeightGoal, 0u);
  // The parser stores the low 32 bits of the parameter: -1 is the largest goal.
  info.WidthGoal = static_cast<std::uint32_t>(static_cast<std::int32_t>(-1));
  EXPECT_EQ(info.GetWidthPixels(), static_cast<std::int32_t>(0xFFFFFFFFu / 15));
  // A second picture without a width goal keeps the first one's.
  info.WidthGoal = 1440;
  info.HeightGoal = 30;
  // Only the last height goal counts: 45 / 15 = 3, while the width goal of 1440 gives 96.
  info.HeightGoal = 45;
  EXPECT_EQ(info.GetWidthPixels(), 96);
  EXPECT_EQ(info.GetHeightPixels(), 3);
}
