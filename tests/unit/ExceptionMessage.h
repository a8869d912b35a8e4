// The text of the exception that a piece of test code raises.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "VxException.h"

namespace vexolin::test {

// The message of the library's exception that f raises; another exception
// is marked as such, and none gives "(no exception)".
inline std::string ExceptionMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return std::string("(not the library's exception) ") + e.what();
  }
  return "(no exception)";
}

}  // namespace vexolin::test
