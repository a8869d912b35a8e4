// Fuzz target of the file conversion: the input (option bytes, then the file's
// bytes, byte-order marks and all) is written to a file and converted to
// another. Checks on top of FuzzHarness's: the written file holds exactly the
// lines of the text conversion of the loaded text, an aborted conversion
// writes nothing, and the adapter's output file name is empty afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "FuzzHarness.h"
#include "VxStrings.h"

using namespace vexolin;
using namespace vexolin::fuzz;
namespace fs = std::filesystem;

namespace {

// The folder of the two files, made on the first input and removed when the
// process ends normally.
const fs::path& WorkDir() {
  static const struct Folder {
    fs::path path = fs::temp_directory_path() / ("vexolin-fuzz-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file keeps its bytes as they are (no header is added): the loader's
  // byte-order-mark handling is part of what is tested here.
  std::uint8_t options[3] = {0, 0, 0};
  std::size_t skip = 0;
  if (size >= 3 && !(size >= 5 && std::string_view(reinterpret_cast<const char*>(data), 5) == "{\\rtf")) {
    options[0] = data[0];
    options[1] = data[1];
    options[2] = data[2];
    skip = 3;
  }
  const fs::path input = WorkDir() / "in.rtf";
  const fs::path output = WorkDir() / "out.html";
  {
    std::ofstream f(input, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data + skip), static_cast<std::streamsize>(size - skip));
  }
  std::error_code ec;
  fs::remove(output, ec);

  auto adapter = std::make_shared<TNullPictureAdapter>();
  TZRVexolinXHTML c;
  Configure(c, options, adapter);
  c.ConvertFile(input, output);
  if (!adapter->FileName.empty()) std::abort();

  // The same conversion through Convert, on the text as the file loader reads it.
  TStringList list;
  list.LoadFromFile(input);
  auto adapter2 = std::make_shared<TNullPictureAdapter>();
  TZRVexolinXHTML c2;
  Configure(c2, options, adapter2);
  const std::string expected = c2.Convert(list.GetText());
  CheckOutput(expected, c2);
  if (c.GetAborted() != c2.GetAborted()) std::abort();
  if (c.GetAborted()) {
    if (fs::exists(output)) std::abort();
  } else {
    TStringList lines;
    lines.SetText(expected);
    if (ReadAll(output) != lines.GetText()) std::abort();
  }
  return 0;
}
