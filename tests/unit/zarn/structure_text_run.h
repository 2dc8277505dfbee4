// Runs the first steps of the analysis program on a structure file given as text: the
// reader, then on request the cell summary and the model builder, on scripted replies.
#pragma once
#include <sstream>
#include <string>

#include "analysis/crystal/cell_summary.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/crystal/structure_reader.h"
#include "tests/unit/zarn/console_run.h"
#include "tests/unit/zarn/run_data.h"

namespace kz {

struct StructureTextRun {
  ConsoleRun console;
  RunData run;
};

enum class LastStep { kReader, kSummary, kModel };

inline StructureTextRun run_structure_text(const std::string& text, LastStep last,
                                           const std::string& replies = "") {
  std::istringstream in(text);
  StructureTextRun r;
  r.run.names.structure_file_name = "s.zarn";
  r.console = run_on_replies(replies, [&](Console& con) {
    r.run.file = read_structure_file(con, in, r.run.names.structure_file_name);
    if (last == LastStep::kReader) return;
    r.run.cell = cell_summary(con, r.run.file);
    if (last == LastStep::kModel) r.run.model = build_model(con, r.run.file, r.run.cell);
  });
  return r;
}

}  // namespace kz
