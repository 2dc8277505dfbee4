// The shared main() wrapper that maps a stop or run-time error to the exit status.
#pragma once
#include <cstdio>
#include <iostream>

namespace kz {

template <class Body>
int run_program(Body body) {
  try {
    body();
  } catch (const ProgramStop& stop) {
    std::cout.flush();
    return stop.status;
  } catch (const RunTimeError& e) {
    std::cout.flush();
    std::cerr << "** Run-time error: " << e.what() << "\n";
    std::cerr.flush();
    return kExitRunTime;
  }
  std::cout.flush();
  return kExitNormal;
}

}  // namespace kz
