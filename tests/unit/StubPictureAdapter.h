// A picture adapter for tests that does nothing: every operation is a no-op,
// the picture information is a member, and the markup is the text in Html.
// Tests derive from it and override what they count or record.
#pragma once

#include <cstdint>
#include <string>

#include "VxInterfaces.h"

namespace vexolin::test {

class TStubPictureAdapter : public IVxPictureAdapter {
public:
  explicit TStubPictureAdapter(std::string html = {}) : Html(std::move(html)) {}

  std::u16string GetOutputFileName() const override { return {}; }
  void SetOutputFileName(const std::u16string&) override {}
  std::string GetPictureURLPrefix() const override { return {}; }
  void SetPictureURLPrefix(const std::string&) override {}
  TStream* GetStream() const override { return nullptr; }
  void SetStream(TStream*) override {}
  TPictureInformation* GetPictureInformation() override { return &Info; }
  void NextPicture() override {}
  void BeginPicture() override {}
  void WriteByte(std::uint8_t) override {}
  void EndPicture() override {}
  std::string GetHTML() override { return Html; }

  TPictureInformation Info;
  std::string Html;
};

}  // namespace vexolin::test
