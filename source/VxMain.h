// TVxMain adds the conversion routine and the document head and foot.
#pragma once

#include <exception>
#include <string>

#include "VxBase.h"

namespace vexolin {

class TVxMain : public TVxBase {
public:
  using TVxBase::TVxBase;
  std::string ClassName() const override { return "TVxMain"; }

  // Converts RTF text (Windows-1252) into markup or plain text; fires
  // OnBeforeConvert and OnAfterConvert around the conversion.
  std::string Convert(const std::string& rtf);

  // The head lines, each followed by CR LF, and the fixed foot.
  std::string BuildHead();
  std::string BuildFoot();

protected:
  // Convert, handing out in fileError the file error that failed the
  // conversion, if one did (see DoConvert); it is logged all the same.
  std::string Convert(const std::string& rtf, std::exception_ptr& fileError);

  // The conversion routine. Every failure is caught and logged. A file error
  // (EFileError) raised while parsing, such as a picture file that the
  // picture adapter cannot create or write, is also kept in fileError when
  // one is given.
  std::string DoConvert(const std::string& rtf, std::exception_ptr* fileError = nullptr);
};

}  // namespace vexolin
