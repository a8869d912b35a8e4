// Fuzz target of the text conversion: option bytes and RTF text in (see
// FuzzHarness.h), one or two conversions, the output checks of FuzzHarness.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzHarness.h"

using namespace vexolin;
using namespace vexolin::fuzz;

namespace {

void ConvertOnce(const std::string& rtf, const std::uint8_t* options) {
  TZRVexolinXHTML c;
  auto adapter = std::make_shared<TNullPictureAdapter>();
  if (options) Configure(c, options, adapter);
  const std::string out = c.Convert(rtf);
  CheckOutput(out, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TFuzzInput in = DecodeInput(data, size);
  if (in.Raw) {
    ConvertOnce(in.Rtf, nullptr);
    ConvertOnce(in.Rtf, kAllOn);
  } else {
    ConvertOnce(in.Rtf, in.Options);
  }
  return 0;
}
