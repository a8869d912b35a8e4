// Operating-system services of the converter: code-page conversion and the
// clock of the head's date.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vexolin {

// An 8-bit string in the given code page to UTF-16, as MultiByteToWideChar
// with flags 0 does. An empty text, or a code page that cannot be converted,
// gives the empty string.
std::u16string MultiByteToWide(const std::string& text, std::uint16_t codePage);

// The current UTC time as year-month-dayThh:mm:ss+00:00.
std::string NowAsISODateTime();
// At least two digits with leading zeros ("%2.2d").
std::string TwoDigits(std::uint16_t value);

// The clock that NowAsISODateTime reads; tests replace it. An empty function
// restores the system clock.
using TVxClock = std::function<std::chrono::system_clock::time_point()>;
void SetVxClock(TVxClock clock);

}  // namespace vexolin
