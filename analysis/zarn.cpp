// The analysis program's main routine: start-up and its steps in their fixed order.
#include "analysis/zarn.h"

#include <fstream>
#include <string>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/prompts.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"
#include "analysis/geometry/bond_angles.h"
#include "analysis/crystal/cell_summary.h"
#include "analysis/rdf/coords_output.h"
#include "analysis/dialogue/dialogue.h"
#include "analysis/geometry/distance_analysis.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/rdf/pair_histograms.h"
#include "analysis/geometry/polyhedral_distortion.h"
#include "analysis/rdf/rdf_output.h"
#include "analysis/search/search_threads.h"
#include "analysis/crystal/structure_reader.h"
#include "analysis/dialogue/zarn_last_input.h"

namespace kz {
namespace {

constexpr std::size_t kNameField = 200;  // the base name is held in 200 characters
// Longest base name: base name + ".RDF_ASC" or + ".ana" and a five-digit number must fit
// the 200-character name texts whole.
constexpr int kMaxBaseName = 190;
const std::string kSuffix = ".zarn";

// Asks for the base name until one of at most kMaxBaseName characters is given, and
// drops a final ".zarn" (any letter case) from a reply longer than 5 characters.
std::string ask_base_name(Console& con, const std::string& remembered, bool known) {
  for (;;) {
    std::string text = fixed(remembered, kNameField);
    int length = static_cast<int>(remembered.size());
    get_stringd(con, text, "name only of .zarn file", length, known ? 1 : 0);
    // A reply longer than the text cannot be held; with or without the suffix it is
    // too long for the names made from it.
    if (length <= static_cast<int>(kNameField)) {
      std::string name = text.substr(0, static_cast<std::size_t>(length));
      if (name.size() > kSuffix.size()) {
        const std::string tail = name.substr(name.size() - kSuffix.size());
        if (case_blind_compare(con.out, tail, kSuffix) == 0)
          name.resize(name.size() - kSuffix.size());
      }
      if (static_cast<int>(name.size()) <= kMaxBaseName) return name;
    }
    write_free(con.out, "The name is too long (at most " + std::to_string(kMaxBaseName) + " characters)");
  }
}

}  // namespace

std::string choose_base_name(Console& con) {
  std::string remembered;
  std::string tmp_path;
  const bool known = read_zarn_tmp(con, remembered, tmp_path);
  if (!known) remembered = "test";
  const std::string base_name = ask_base_name(con, remembered, known);
  // A name that can name no file is never remembered.
  if (nameable(base_name)) write_zarn_tmp(con, tmp_path, base_name);
  return base_name;
}

RunNames find_structure_file(Console& con, const std::string& base_name) {
  RunNames names;
  names.base_name = base_name;
  names.structure_file_name = base_name + kSuffix;
  std::string probe = names.structure_file_name;
  // check_file finds no file under a name that can name none.
  const bool found = check_file(con, probe, names.full_name, 2, 0) == 1;
  write_free(con.out, "Searching for file ", trim_right(names.structure_file_name));
  if (!found) {
    write_free(con.out, "File not found");
    throw ProgramStop{kExitError};
  }
  write_free(con.out, "File found: ", trim_right(names.full_name));
  return names;
}

RunNames start_up(Console& con) { return find_structure_file(con, choose_base_name(con)); }

const char kSkipRdfQuestion[] = " Give 2 to skip RDF calculations or 1 otherwise (1) > ";

StructureFile read_structure_file_named(Console& con, const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in.is_open()) throw RunTimeError("cannot open the file " + name);
  return read_structure_file(con, in, name);
}

void zarn(Console& con) {
  prog_header(con, "ZARN", "Do model calculations on a zarn", "Tolvane", "12-10-90", 1);
  // The run's setting: the program searches the grid, on the threads ZARN_THREADS names.
  const PairSearch search{PairSearch::Method::kGrid, search_threads(), nullptr};
  const RunNames names = start_up(con);

  // What every later step reads and none changes.
  const StructureFile file = read_structure_file_named(con, names.structure_file_name);
  const DerivedCell cell = cell_summary(con, file);
  const ModelAtoms model = build_model(con, file, cell);

  const bool skip_rdf = answer_is(con, kSkipRdfQuestion, Choice::kTwo);
  if (!skip_rdf) {
    const RdfResult rdf = pair_histograms(con, file, cell, model, search);
    rdf_output(con, names, file, cell, model, rdf);
  }
  if (answer_is(con, " Type 2 to output coords to a file or 1 otherwise (1) > ", Choice::kTwo))
    write_coords(con, names, file, cell, model);

  // The analyses' memory from pass to pass, and the lists that the bond-angle analysis
  // leaves for the polyhedral one.
  DistanceState distance;
  NeighbourLists neighbours;
  if (answer_is(con, " Give 2 to analyse distances or 1 otherwise (1) > ", Choice::kTwo))
    distance_analysis(con, names.base_name, file, cell, model, search, distance);
  if (answer_is(con, " Give 2 to analyse bond angles or 1 otherwise (1) > ", Choice::kTwo))
    bond_angle_analysis(con, names.base_name, model, search, neighbours);

  int answer = 1;
  do {
    answer = 1;
    get_int(con, answer, "2 to analyse polyhedral distortion or 1 otherwise (1)", 1);
  } while (answer != 1 && answer != 2);
  if (answer == 2) polyhedral_analysis(con, names.base_name, model, search, neighbours);
}

}  // namespace kz
