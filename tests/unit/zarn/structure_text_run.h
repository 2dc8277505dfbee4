// Runs the first steps of the analysis program on a structure file given as text: the
// reader, then on request the cell summary and the model builder, on scripted replies.
#pragma once
#include <sstream>
#include <string>

#include "analysis/crystal/cell_summary.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/crystal/structure_reader.h"
#include "tests/unit/zarn/console_run.h"

namespace kz {

struct StructureTextRun {
  ConsoleRun console;
  ZarnRun run;
};

enum class LastStep { kReader, kSummary, kModel };

inline StructureTextRun run_structure_text(const std::string& text, LastStep last,
                                           const std::string& replies = "") {
  std::istringstream file(text);
  StructureTextRun r;
  r.run.names.structure_file_name = "s.zarn";
  r.console = run_on_replies(replies, [&](Console& con) {
    read_structure_file(con, file, r.run.names.structure_file_name, r.run);
    if (last == LastStep::kReader) return;
    cell_summary(con, r.run);
    if (last == LastStep::kModel) build_model(con, r.run);
  });
  return r;
}

}  // namespace kz
