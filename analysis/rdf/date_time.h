// The time stamp of the distribution-function blocks: dd-MON-yyyy hh:mm:ss, local time.
#pragma once
#include <chrono>
#include <string>

namespace kz {

// The 20-character stamp of the local date and time of `when`, e.g. 05-MAR-2024 09:07:03;
// fractions of a second are cut, never rounded into the next second.
std::string date_time_string(std::chrono::system_clock::time_point when);

// The stamp of the current local time.
std::string date_time_string();

}  // namespace kz
