// Test driver for the numpy oracle: reads cases of solve3, one a line (the 3-by-3 matrix
// column by column, then the right-hand side: 12 reals), and writes each solution x.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "analysis/crystal/linear_algebra.h"

int main() {
  std::string line;
  bool reported = false;
  kz::Console con{std::cin, std::cout};
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    kz::Mat3 m{};
    kz::Vec3 b{};
    for (float& v : m) fields >> v;
    for (float& v : b) fields >> v;
    if (!fields) {
      std::cerr << "bad case line: " << line << "\n";
      return 1;
    }
    kz::Vec3 x{};
    kz::solve3(con, m, b, x, reported);
    // Nine significant digits give every float back exactly.
    std::printf("%.9g %.9g %.9g\n", x[0], x[1], x[2]);
  }
  return 0;
}
