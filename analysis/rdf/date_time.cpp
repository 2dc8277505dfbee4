// The time stamp of the distribution-function blocks: dd-MON-yyyy hh:mm:ss, local time.
#include "analysis/rdf/date_time.h"

#include <ctime>

#include "Model/fortran_format.h"

namespace kz {
namespace {

// w digits with leading zeros (Iw.w), as the clock's yyyymmdd and hhmmss texts hold them.
std::string digits(int v, int w) {
  std::string text = fmt_i(v, w);
  for (char& c : text)
    if (c == ' ') c = '0';
  return text;
}

}  // namespace

std::string date_time_string(std::chrono::system_clock::time_point when) {
  static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Whole seconds, cut downwards: a time of day never carries into the next second.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(when.time_since_epoch());
  const std::time_t t = static_cast<std::time_t>(seconds.count());
  std::tm local{};
  localtime_r(&t, &local);
  return digits(local.tm_mday, 2) + "-" + kMonths[local.tm_mon] + "-" +
         digits(local.tm_year + 1900, 4) + " " + digits(local.tm_hour, 2) + ":" +
         digits(local.tm_min, 2) + ":" + digits(local.tm_sec, 2);
}

std::string date_time_string() { return date_time_string(std::chrono::system_clock::now()); }

}  // namespace kz
