// Shared pieces of the fuzz targets: a picture adapter that keeps nothing, and
// the decoding of the option bytes that lead a fuzz input.
//
// An input that begins with "{\rtf" is a plain RTF text (so real documents
// serve as seeds and replay as they stand); it is converted with the default
// options and once more with every content option switched on. Any other
// input of at least three bytes carries three option bytes and then the RTF
// text, which gets the header "{\rtf1 " put in front when it lacks one:
//
//   byte 0: bits 0-2 document type, 3 hyperlinks, 4 spaces, 5 plain text,
//           6 pictures, 7 languages
//   byte 1: bit 0 indents, 1 pretty indents off, 2 body only (no head), 3 empty
//           paragraphs, 4 default font style, 5 stop at the second progress
//           report, 6 debug log with a handler, 7 highlight colours too
//   byte 2: bits 0-3 hyperlink options, 4-5 font-size scale, 6 no DOCTYPE,
//           7 no XML declaration
//
// Shorter inputs are converted as they are (the missing-header path).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "VexolinXHTML.h"
#include "VxStream.h"

namespace vexolin::fuzz {

// Takes every picture and keeps none of it; stands for "<img>" in the output.
class TNullPictureAdapter : public IVxPictureAdapter {
public:
  std::u16string GetOutputFileName() const override { return FileName; }
  void SetOutputFileName(const std::u16string& value) override { FileName = value; }
  std::string GetPictureURLPrefix() const override { return Prefix; }
  void SetPictureURLPrefix(const std::string& value) override { Prefix = value; }
  TStream* GetStream() const override { return Stream; }
  void SetStream(TStream* value) override { Stream = value; }
  TPictureInformation* GetPictureInformation() override { return &Info; }
  void NextPicture() override { ++Pictures; }
  void BeginPicture() override {}
  void WriteByte(std::uint8_t) override { ++Bytes; }
  void EndPicture() override {}
  std::string GetHTML() override { return "<img src=\"picture.png\" alt=\"\" />"; }

  std::u16string FileName;
  std::string Prefix;
  TStream* Stream = nullptr;
  TPictureInformation Info;
  std::size_t Pictures = 0;
  std::size_t Bytes = 0;
};

struct TFuzzInput {
  bool Raw = false;        // a plain RTF text: default options
  std::uint8_t Options[3] = {0, 0, 0};
  std::string Rtf;
};

inline TFuzzInput DecodeInput(const std::uint8_t* data, std::size_t size) {
  TFuzzInput in;
  const char* text = reinterpret_cast<const char*>(data);
  std::string whole(text, size);
  if (whole.rfind("{\\rtf", 0) == 0 || size < 3) {
    in.Raw = true;
    in.Rtf = std::move(whole);
    return in;
  }
  in.Options[0] = data[0];
  in.Options[1] = data[1];
  in.Options[2] = data[2];
  in.Rtf.assign(text + 3, size - 3);
  if (in.Rtf.rfind("{\\rtf", 0) != 0) in.Rtf.insert(0, "{\\rtf1 ");
  return in;
}

// Sets up a component from the option bytes. The adapter is assigned always,
// so that pictures work whenever the bits switch them on.
inline void Configure(TZRVexolinXHTML& c, const std::uint8_t o[3], std::shared_ptr<TNullPictureAdapter> adapter) {
  c.SetDocumentType(static_cast<TDocumentType>(o[0] & 7));
  c.SetConvertHyperlinks(o[0] & 0x08);
  c.SetConvertSpaces(o[0] & 0x10);
  c.SetConvertToPlainText(o[0] & 0x20);
  c.SetConvertPictures(o[0] & 0x40);
  c.SetConvertLanguage(o[0] & 0x80);
  if (o[0] & 0x80) c.SetDefaultLanguage("en");
  c.SetConvertIndent(o[1] & 0x01);
  c.SetConvertUsingPrettyIndents(!(o[1] & 0x02));
  c.SetAddOuterHTML(!(o[1] & 0x04));
  c.SetConvertEmptyParagraphs(o[1] & 0x08);
  c.GetOptionsOptimize()->SetIncludeDefaultFontStyle(o[1] & 0x10);
  if (o[1] & 0x20) {
    c.SetOnProgress([calls = 0](TObject*, std::int32_t, bool& allowContinue) mutable {
      if (++calls >= 2) allowContinue = false;
    });
  }
  if (o[1] & 0x40) {
    c.SetLogLevel(logDebug);
    c.SetOnLog([](TObject*, TLogLevel, const std::string& text) { (void)text.size(); });
  }
  if (o[1] & 0x80) {
    c.SetFontConversionOptions({opFontName, opFontSize, opFontStyle, opFontColor, opFontBGColor, opFontHLColor});
  }
  c.SetHyperlinkOptions(THyperlinkOptions::FromByte(o[2] & 0x0F));
  c.GetHyperlinkList().Add("example=http://example.org/");
  c.SetFontSizeScale(static_cast<TFontSizeScale>((o[2] >> 4) & 3));
  c.SetIncludeDocType(!(o[2] & 0x40));
  c.SetIncludeXMLDeclaration(!(o[2] & 0x80));
  c.SetPictureAdapter(std::move(adapter));
}

// Every content option on, for the second pass over a plain RTF text.
inline constexpr std::uint8_t kAllOn[3] = {0xD8 | dtHTML_401_Transitional, 0x99, 0x0F};

// Checks that hold for every conversion; a broken one aborts, so that the
// fuzzer keeps the input.
void CheckOutput(const std::string& output, const TZRVexolinXHTML& c);

}  // namespace vexolin::fuzz
