// The shared main() wrapper that maps a stop, a run-time error or a lost file to the exit status.
#pragma once
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>

namespace kz {

namespace detail {

inline int run_time_error(const std::string& what) {
  std::cout.flush();
  std::cerr << "** Run-time error: " << what << "\n";
  std::cerr.flush();
  return kExitRunTime;
}

}  // namespace detail

template <class Body>
int run_program(Console& con, Body body) {
  int status = kExitNormal;
  try {
    body();
  } catch (const ProgramStop& stop) {
    status = stop.status;
  } catch (const std::bad_alloc&) {
    return detail::run_time_error("out of memory");
  } catch (const std::exception& e) {  // a RunTimeError too
    return detail::run_time_error(e.what());
  }
  std::cout.flush();
  if (status == kExitNormal && con.failed_outputs > 0) status = kExitError;
  return status;
}

}  // namespace kz
