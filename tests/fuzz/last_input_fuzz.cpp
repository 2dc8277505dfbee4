// Fuzz target: the kadro.tmp record parser on any record, and the record written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/last_input.h"
#include "converter/run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string record(reinterpret_cast<const char*>(data), size);
  kz::ConverterRun run;
  const bool ok = kz::parse_last_input(record, run);
  // The remembered name is used as base_name.substr(0, base_len) from here on.
  if (run.base_len < 0 || static_cast<std::size_t>(run.base_len) > run.base_name.size())
    std::abort();
  if (ok && run.file_option != 1 && run.file_option != 2) std::abort();
  if (ok && run.file_option == 2 && run.cif_option != 1 && run.cif_option != 2) std::abort();
  // The record written back must read back as the same choice (a name field that is
  // empty, as after a lone comma, is written as blanks and reads back as no name).
  const std::string again = kz::last_input_record(run);
  kz::ConverterRun back;
  const bool named = run.file_option == 1 || run.cif_option == 2;
  if (ok && !(named && run.base_len == 0)) {
    if (!kz::parse_last_input(again, back)) std::abort();
    if (back.file_option != run.file_option) std::abort();
    if (run.file_option == 2 && back.cif_option != run.cif_option) std::abort();
    if (run.file_option == 2 && run.cif_option == 1 &&
        back.collection_code != run.collection_code)
      std::abort();
  }
  return 0;
}
