// TVxMain adds the conversion routine and the document head and foot.
#pragma once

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
  std::string DoConvert(const std::string& rtf);
};

}  // namespace vexolin
