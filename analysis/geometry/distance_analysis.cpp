// Distance and bond-valence analysis, one numbered .ana file per pass.
#include "analysis/geometry/distance_analysis.h"

#include <cmath>
#include <string>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/unit_numbers.h"
#include "analysis/geometry/coordination_summary.h"
#include "analysis/dialogue/dialogue.h"
#include "analysis/geometry/distance_dialogue.h"
#include "analysis/geometry/distance_search.h"
#include "analysis/geometry/echoed_records.h"

namespace kz {
namespace {

// Brese & O'Keeffe's constant b of the bond valence exp((R0 - d) / b), Angstrom.
constexpr float kBondSoftness = 0.37f;

// What the passes read: the file's atoms (weights, unique flags, multiplicities), the
// summary's type counts and weighting, and the model.
struct PassInputs {
  const StructureFile& file;
  const DerivedCell& cell;
  const ModelAtoms& model;

  int type_of(int k) const { return model.type[static_cast<std::size_t>(k - 1)]; }
  // The cell atom of which model atom k is a copy.
  const CellAtom& atom_of(int k) const { return file.atom(model.cell_atom(k)); }
};

// "(type t)" or "(type t cell n)" after an atom number, by the cell-index option.
std::string atom_label(const PassInputs& in, const DistanceState& st, int k) {
  const int number = st.origin_option == 1 ? in.model.cell_atom(k) : k;
  std::string s = fmt_i_fit(number, 6) + "(type" + fmt_i_fit(in.type_of(k), 2);
  if (st.show_cell_index) s += " cell" + fmt_i_fit(in.model.cell_of(k), 5);
  return s + ")";
}

// The records of one origin atom i: its distance lines, statistics and neighbour count.
// Returns the number of accepted neighbours m.
int write_origin_atom(EchoedRecords& out, const PassInputs& in, const DistanceState& st, int i,
                      Span<Partner> partners, CoordinationTallies& tallies) {
  const bool valences = st.bond_valence_option == 2;
  const bool weighted = in.cell.weighted();
  const int type_i = in.type_of(i);
  const CellAtom& origin = in.atom_of(i);

  float valence_sum = 0.0f;
  float weighted_sum = 0.0f;
  for (const Partner& p : partners) {
    std::string record = " Atom" + atom_label(in, st, i) + " to atom" +
                         atom_label(in, st, p.index) + " =" + fmt_g(p.d, 14, 7);
    if (valences) {
      const float r0 = st.r0.at(type_i, in.type_of(p.index));
      const float s = r0 > 0.0f ? std::exp((r0 - p.d) / kBondSoftness) : 0.0f;
      valence_sum += s;
      if (weighted) weighted_sum += s * in.atom_of(p.index).weight;
      record += " [v=" + fmt_f(s, 7, 4) + "]";
    }
    out.line(record);
  }

  const int m = static_cast<int>(partners.size());
  const int times = st.unique_option == 2 ? origin.multiplicity : 1;
  tallies.add_origin(type_i, m, times);

  if (m > 1) {
    float sum = 0.0f;
    for (const Partner& p : partners) sum += p.d;
    const float mean = sum / static_cast<float>(m);
    float squares = 0.0f;
    for (const Partner& p : partners) squares += (p.d - mean) * (p.d - mean);
    const float variance = squares / static_cast<float>(m);  // population variance
    out.line(" Mean distance = " + fmt_g(mean, 14, 7));
    out.line(" Variance & standard deviation = " + fmt_g(variance, 14, 7) +
             fmt_g(std::sqrt(variance), 14, 7));
  }

  if (m > 0) {
    std::string record = " Number of neighbours = " + fmt_i0(m);
    if (valences && !weighted) record += "   Valence sum =" + fmt_f(valence_sum, 7, 4);
    if (valences && weighted)
      record += "  Valence sum =" + fmt_f(valence_sum, 7, 4) +
                "  Weighted valence sum =" + fmt_f(weighted_sum, 7, 4);
    out.line(record);
    if (valences) {
      const float f = static_cast<float>(times);
      const float n = static_cast<float>(in.cell.type(type_i).count);
      tallies.add_valence(type_i, (valence_sum * f) / n, (weighted_sum * f) / n, weighted);
    }
  } else {
    out.line(" Atom " + fmt_i_fit(i, 6) + "(type" + fmt_i_fit(type_i, 2) + ")");
    out.line(" Number of neighbours = " + fmt_i0(0));
  }
  return m;
}

// One pass: its questions, its file and its records. Returns whether the last origin
// atom printed distance lines (an empty console line is then due before another pass).
bool distance_pass(Console& con, const std::string& base_name, const PassInputs& in,
                   const PairSearch& search, DistanceState& st) {
  ask_range(con, st.a, st.b);
  const float centre = st.a;
  const float half_width = st.b;
  // The file's number is chosen here; the file is made when the questions are answered,
  // with the next free number if another run took this one meanwhile.
  const std::string stem = base_name + ".ana";
  const int number = first_free_number(con, stem);

  if (st.first_pass && in.file.is_crystal()) ask_origin_options(con, st);
  st.unique_option = ask_unique_option(con, in.file.unique_count);
  st.bond_valence_option = ask_bond_valence_option(con);
  if (st.bond_valence_option == 2) read_bond_valence_parameters(con, in.file.ntypes(), st.r0);

  // A file that cannot be created is reported; the pass still goes to the console.
  OutputFile analysis;
  std::string name;
  open_numbered_file(con, stem, number, analysis, name, kUnitAnalysis, 0,
                     static_cast<int>(base_name.size()), 0, 1, [&](const std::string& made) {
                       write_free(con.out, "Writing distance analysis to file ", made);
                     });
  EchoedRecords out(con.out, analysis.stream());
  out.line(" SEARCH DISTANCE =" + fmt_g(centre - half_width, 14, 7) + " TO " +
           fmt_g(centre + half_width, 14, 7) + " .....");

  if (st.first_pass) {
    if (st.origin_option == 1) {
      st.first = in.model.origin_first();
      st.last = in.model.origin_last();
    } else {
      st.first = 1;
      st.last = in.model.count();
    }
    st.first_pass = false;
  }
  out.empty();

  CoordinationTallies tallies;
  tallies.reset(in.file.ntypes());
  bool separator_pending = false;
  std::vector<int> origins;
  for (int i = st.first; i <= st.last; ++i) {
    if (st.unique_option == 2 && in.atom_of(i).unique != 1) continue;
    origins.push_back(i);
  }
  partners_in_range(search, in.model, origins, centre, half_width,
                    [&](int i, Span<Partner> partners) {
                      if (separator_pending) {
                        out.empty();
                        separator_pending = false;
                      }
                      separator_pending = write_origin_atom(out, in, st, i, partners, tallies) > 0;
                      return true;
                    });

  write_coordination_summary(out, tallies, in.cell);
  if (st.bond_valence_option == 2) write_valence_summary(out, tallies, st.r0, in.cell);
  const bool written = close_numbered_file(con, analysis, name);

  write_free(con.out);
  announce_analysis_file(con.out, "Distance analysis", written, name);
  write_free(con.out);
  return separator_pending;
}

}  // namespace

void distance_analysis(Console& con, const std::string& base_name, const StructureFile& file,
                       const DerivedCell& cell, const ModelAtoms& model, const PairSearch& search,
                       DistanceState& state) {
  const PassInputs in{file, cell, model};
  explain_range(con);
  for (;;) {
    const bool separator_pending = distance_pass(con, base_name, in, search, state);
    const bool another = answer_is(
        con, " Give 2 to search for another distance or 1 otherwise (1) > ", Choice::kTwo);
    if (!another) return;
    if (separator_pending) write_free(con.out);
  }
}

}  // namespace kz
