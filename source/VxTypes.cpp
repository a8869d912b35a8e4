#include "VxTypes.h"

namespace vexolin {

std::unique_ptr<TCharacterProperties> TCharacterProperties::Clone() const {
  return std::make_unique<TCharacterProperties>(*this);
}

void TCharacterProperties::Assign(const TCharacterProperties& source) {
  SetLanguage(source.Language);
  Direction = source.Direction;
  FontName = source.FontName;
  Color = source.Color;
  BackgroundColor = source.BackgroundColor;
  HighlightColor = source.HighlightColor;
  Style = source.Style;
  FontSize = source.FontSize;
  Charset = source.Charset;
  VerticalAlign = source.VerticalAlign;
}

std::unique_ptr<TParagraphProperties> TParagraphProperties::Clone() const {
  auto copy = std::make_unique<TParagraphProperties>();
  copy->Assign(*this);
  return copy;
}

void TParagraphProperties::Assign(const TParagraphProperties& source) { *this = source; }

namespace {
std::int32_t TwipsToPixelsUp(std::uint32_t goal) { return static_cast<std::int32_t>(goal / 15 + (goal % 15 != 0)); }
}  // namespace

std::int32_t TPictureInformation::GetHeightPixels() const { return TwipsToPixelsUp(HeightGoal); }
std::int32_t TPictureInformation::GetWidthPixels() const { return TwipsToPixelsUp(WidthGoal); }

}  // namespace vexolin
