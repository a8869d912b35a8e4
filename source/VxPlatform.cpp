/*
 * Converts code-page text to UTF-16 and formats the current UTC time for the head's date. The time
 * comes from a replaceable clock, and one mutex guards both setting and reading it.
 */
#include "VxPlatform.h"

#include <cstdio>
#include <mutex>

#include "VxCodePages.h"

namespace vexolin {

std::u16string MultiByteToWide(const std::string& text, std::uint16_t codePage) {
  // Code page 0 asks for the system's ANSI code page, Windows-1252 here.
  return DecodeCodePage(text, codePage == 0 ? 1252 : codePage);
}

namespace {

std::mutex& ClockMutex() {
  static std::mutex m;
  return m;
}

TVxClock& Clock() {
  static TVxClock clock;
  return clock;
}

std::chrono::system_clock::time_point Now() {
  std::lock_guard<std::mutex> lock(ClockMutex());
  return Clock() ? Clock()() : std::chrono::system_clock::now();
}

}  // namespace

void SetVxClock(TVxClock clock) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  Clock() = std::move(clock);
}

std::string TwoDigits(std::uint16_t value) {
  char buffer[8];
  // Precision 2 pads with zeros: 7 gives "07", and 123 stays "123"; eight bytes hold any 16-bit
  // value.
  std::snprintf(buffer, sizeof buffer, "%2.2d", static_cast<int>(value));
  return buffer;
}

std::string NowAsISODateTime() {
  using namespace std::chrono;
  const auto now = Now();
  // Flooring to days splits the time point into the date and the time of day; system_clock counts
  // UTC, hence the fixed "+00:00".
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{floor<seconds>(now - day)};
  return std::to_string(static_cast<int>(date.year())) + "-" +
         TwoDigits(static_cast<std::uint16_t>(static_cast<unsigned>(date.month()))) + "-" +
         TwoDigits(static_cast<std::uint16_t>(static_cast<unsigned>(date.day()))) + "T" +
         TwoDigits(static_cast<std::uint16_t>(time.hours().count())) + ":" +
         TwoDigits(static_cast<std::uint16_t>(time.minutes().count())) + ":" +
         TwoDigits(static_cast<std::uint16_t>(time.seconds().count())) + "+00:00";
}

}  // namespace vexolin
