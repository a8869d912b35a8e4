// The conversion component that hosts create: RTF text or an RTF file in,
// HTML 4.01 or XHTML (or plain text) out.
#pragma once

#include <filesystem>
#include <string>

#include "VxException.h"
#include "VxMain.h"

namespace vexolin {

class TCustomVexolin : public TVxMain {
public:
  using TVxMain::TVxMain;
  std::string ClassName() const override { return "TCustomVexolin"; }

  // Reads the input file (its bytes as they are, or the text of a UTF-8 or
  // UTF-16 file with a byte-order mark), converts it and writes the output file
  // (Windows-1252, CR LF line ends, no byte-order mark) unless the conversion
  // was aborted. File errors reach the caller as EFileError (VxException.h,
  // included here), naming the file: also a picture file that the picture
  // adapter could not create or write, and then the output file is not
  // written. Other failures of the conversion are logged, as Convert logs
  // them, and the output is written with what the conversion returned.
  void ConvertFile(const std::filesystem::path& inputFileName, const std::filesystem::path& outputFileName);
};

class TZRVexolinXHTML : public TCustomVexolin {
public:
  using TCustomVexolin::TCustomVexolin;
  std::string ClassName() const override { return "TZRVexolinXHTML"; }
};

}  // namespace vexolin
