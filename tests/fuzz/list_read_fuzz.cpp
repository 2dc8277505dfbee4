// Fuzz target: list-directed reads of integers and reals, and word splitting, on any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Model/list_read.h"
#include "Model/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  kz::ListReader r(text);
  for (int k = 0; k < 64; ++k) {
    float x = 0.0f;
    kz::ReadStatus s = (k % 2) ? r.next_real(x) : kz::ReadStatus::kOk;
    int i = 0;
    if (k % 2 == 0) s = r.next_int(i);
    if (s == kz::ReadStatus::kOk && (k % 2) && !std::isfinite(x)) std::abort();  // never inf/nan
    if (s == kz::ReadStatus::kEnd) break;
  }
  std::vector<int> starts;
  int n = kz::count_word(text, starts);
  if (n > 0) {
    if (static_cast<int>(starts.size()) < n + 1) std::abort();
    for (int w = 0; w < n; ++w)
      if (starts[w] < 1 || starts[w] > static_cast<int>(text.size())) std::abort();
  }
  return 0;
}
