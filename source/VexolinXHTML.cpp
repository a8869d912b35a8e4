#include "VexolinXHTML.h"

#include <memory>

#include "VxException.h"
#include "VxStrings.h"

namespace vexolin {

namespace {

// Tells the host's picture adapter, if one is assigned, the output file name.
// Without pictures asked for this never raises; with pictures and no adapter
// it raises only when raise is set.
void SetAdapterFileName(TVxBase& component, const std::u16string& name, bool raise) {
  std::shared_ptr<IVxPictureAdapter> adapter;
  if (raise) {
    adapter = component.GetPictureAdapter();
  } else {
    try {
      adapter = component.GetPictureAdapter();
    } catch (const Exception&) {
      return;  // no adapter assigned: nothing to clear
    }
  }
  if (adapter) adapter->SetOutputFileName(name);
}

}  // namespace

void TCustomVexolin::ConvertFile(const std::filesystem::path& inputFileName,
                                 const std::filesystem::path& outputFileName) {
  // The adapter's file name is cleared in every case, also when the input
  // cannot be read or the conversion raises.
  try {
    TStringList lines;
    lines.LoadFromFile(inputFileName);
    SetAdapterFileName(*this, outputFileName.u16string(), true);
    const std::string html = Convert(lines.GetText());
    // An aborted conversion writes nothing and leaves an existing file alone.
    // The output is saved as a string list would save its lines.
    if (!GetAborted()) SaveTextToFile(outputFileName, CrLfLines(html));
  } catch (...) {
    SetAdapterFileName(*this, u"", false);
    throw;
  }
  SetAdapterFileName(*this, u"", false);
}

}  // namespace vexolin
