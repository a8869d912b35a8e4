#include "VexolinXHTML.h"

#include <exception>
#include <memory>

#include "VxCodePages.h"
#include "VxException.h"
#include "VxFiles.h"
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
    // The file's bytes as they are: the reader skips line ends by itself,
    // and the data of a \bin group must keep its length.
    const std::string rtf = LoadTextFromFile(inputFileName);
    SetAdapterFileName(*this, FileNameToUtf16(outputFileName), true);
    std::exception_ptr pictureError;
    const std::string html = Convert(rtf, pictureError);
    // A picture file that could not be created or written fails the file
    // conversion: the output would name a picture that is not there. The
    // error is the caller's, and an existing output file stays as it was.
    if (pictureError) std::rethrow_exception(pictureError);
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
