// Fuzz target: the analysis program's reply readers (the distribution-function range and
// its other questions, the distance range and options, bond-valence lines, get_paramd,
// yes/no records, the bond-length range of the neighbour lists) on any console text.
//
// Input: byte 0 picks the reader and byte 1 its setting (types, show flag, option); the
// rest is the console input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Model/console.h"
#include "Model/run_stop.h"
#include "analysis/capacities.h"
#include "analysis/dialogue/analysis_prompts.h"
#include "analysis/dialogue/dialogue.h"
#include "analysis/geometry/distance_dialogue.h"
#include "analysis/geometry/neighbour_lists.h"
#include "analysis/rdf/rdf_dialogue.h"

namespace {

bool finite(float x) { return std::isfinite(x); }

// A model of n atoms, types 1..n, on a line 1 Angstrom apart (L = 0), for the questions
// that need one.
kz::ModelAtoms line_model(int n) {
  kz::ModelAtoms model;
  for (int t = 1; t <= n; ++t) {
    model.pos.push_back({static_cast<float>(t), 0.0f, 0.0f});
    model.type.push_back(t);
  }
  return model;
}

void check_replies(int reader, int setting, kz::Console& con) {
  const int ntypes = 1 + setting % kz::kMaxTypes;
  switch (reader) {
    case 0: {
      kz::RdfSettings rdf;
      kz::ask_rdf_range(con, ntypes, rdf);
      if (!finite(rdf.rmax) || !finite(rdf.dr) || !finite(rdf.rmin)) std::abort();
      if (rdf.dr < 1.0E-6f || rdf.dr > rdf.rmax) std::abort();
      if (rdf.npoints < 0 || rdf.npoints > kz::kMaxRdfPoints) std::abort();
      break;
    }
    case 1: {
      const int option = kz::ask_normalisation(con);
      if (option != 1 && option != 2) std::abort();
      break;
    }
    case 2: {
      const int answer = kz::ask_total(con);
      if (answer != 1 && answer != 2) std::abort();
      std::vector<kz::AtomType> types(static_cast<std::size_t>(ntypes));
      for (kz::AtomType& type : types) {
        type.symbol = "O ";
        type.b = 5.803f;
      }
      const std::vector<float> b = kz::ask_scattering_lengths(con, types, setting % 2 == 0);
      if (b.size() != types.size()) std::abort();
      for (float x : b)
        if (!finite(x)) std::abort();
      break;
    }
    case 3: {
      float a = 0.0f, b = 0.0f;
      kz::ask_range(con, a, b);
      if (!finite(a) || !finite(b)) std::abort();
      break;
    }
    case 4: {
      kz::DistanceState state;
      kz::ask_origin_options(con, state);
      if (state.origin_option != 1 && state.origin_option != 2) std::abort();
      const int unique = kz::ask_unique_option(con, setting % 3);
      if (unique != 1 && unique != 2) std::abort();
      const int valences = kz::ask_bond_valence_option(con);
      if (valences != 1 && valences != 2) std::abort();
      break;
    }
    case 5: {
      kz::BondValenceTable r0;
      kz::read_bond_valence_parameters(con, ntypes, r0);
      for (int i = 1; i <= kz::kMaxTypes; ++i)
        for (int j = 1; j <= kz::kMaxTypes; ++j) {
          if (!finite(r0.at(i, j))) std::abort();
          // Only pairs of two different given types are ever set.
          if (r0.at(i, j) != 0.0f && (i == j || i > ntypes || j > ntypes)) std::abort();
        }
      break;
    }
    case 6: {
      float value = 1.5f;
      kz::get_paramd(con, value, "minimum acceptable interatomic distance", setting % 3);
      if (!finite(value)) std::abort();
      break;
    }
    case 7: {
      kz::answer_is(con, " Give 2 to analyse distances or 1 otherwise (1) > ", kz::Choice::kTwo);
      int i = 7;
      kz::read_console_int(con, i);
      float x = 0.5f;
      kz::read_console_real(con, x);
      if (!finite(x)) std::abort();
      break;
    }
    default: {
      const kz::ModelAtoms model = line_model(ntypes);
      kz::NeighbourLists lists;
      kz::neighbour_lists(con, model, kz::PairSearch{}, lists, 1, model.count(), setting % 5);
      for (int k = 1; k <= model.count(); ++k)
        if (lists.count(k) < 0 || lists.count(k) > kz::kMaxNeighbours) std::abort();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  std::ostringstream out;
  kz::Console con{in, out};
  try {
    check_replies(data[0] % 9, data[1], con);
  } catch (const kz::ProgramStop&) {
  } catch (const kz::RunTimeError&) {
  }
  return 0;
}
