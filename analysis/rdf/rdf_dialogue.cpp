// The questions of the distribution-function step: range and bin width, minimum distance,
// normalisation, the total function and the scattering lengths.
#include "analysis/rdf/rdf_dialogue.h"

#include <climits>
#include <cmath>
#include <string>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/list_read.h"
#include "Model/option_menu.h"
#include "Model/run_stop.h"
#include "analysis/capacities.h"
#include "analysis/dialogue/analysis_prompts.h"
#include "analysis/dialogue/dialogue.h"

namespace kz {
namespace {

constexpr std::size_t kReplyField = 80;  // the range reply is read from 80 characters
constexpr float kDefaultRmax = 10.0f;    // Angstrom
constexpr float kDefaultDr = 0.01f;      // Angstrom
constexpr float kSmallestDr = 1.0E-6f;   // Angstrom

// NINT(ratio), halves away from zero, or LLONG_MAX for a quotient beyond the range of a
// 64-bit integer (it then fills its I7 field with asterisks, as any value above 9999999).
long long nearest_points(float ratio) {
  if (!(ratio < 9.0e18f)) return LLONG_MAX;
  return std::llround(ratio);
}

}  // namespace

void ask_rdf_range(Console& con, int ntypes, RdfSettings& rdf) {
  con.out << " Number of independent partials =" << fmt_i(ntypes * (ntypes + 1) / 2, 3) << '\n';
  // A null item (",0.02") keeps the value the variable holds, as in any list-directed read.
  float rmax = rdf.rmax;
  float dr = rdf.dr;
  for (;;) {
    con.out << " Give rmax and delta-r for RDF (10,0.01) > ";
    std::string line;
    int n = 0;
    read_reply(con, line, n, kReplyField);
    if (n == 0) {
      rmax = kDefaultRmax;
      dr = kDefaultDr;
      break;
    }
    ListReader reader(line);
    const ReadStatus first = reader.next_real(rmax);
    if (first != ReadStatus::kOk && first != ReadStatus::kNull) continue;
    const ReadStatus second = reader.next_real(dr);
    if (second != ReadStatus::kOk && second != ReadStatus::kNull) continue;
    if (dr < kSmallestDr || dr > rmax) continue;
    break;
  }
  rdf.rmax = rmax;
  rdf.dr = dr;
  rdf.rmin = dr;
  get_paramd(con, rdf.rmin, "minimum acceptable interatomic distance", 1);

  const long long requested = nearest_points(rmax / dr);
  if (requested > kMaxRdfPoints) {
    write_free(con.out, "There are too many RDF points without recompiling");
    con.out << " Requested number of RDF points =" << fmt_i(requested, 7) << '\n';
    con.out << " Maximum allowed number points =" << fmt_i(kMaxRdfPoints, 7) << '\n';
    throw ProgramStop{kExitError};
  }
  rdf.npoints = static_cast<int>(requested);
}

int ask_normalisation(Console& con) {
  return ask_option_menu(con,
                         {"RDF normalisation options...",
                          " 1) Histogram area=number of atoms (ie correct normalisation)",
                          " 2) Histogram height=number of atoms"},
                         1);
}

std::vector<float> norm_factors(std::ostream& out, const std::vector<float>& atoms,
                                const RdfSettings& rdf) {
  std::vector<float> factors;
  for (std::size_t p = 0; p < atoms.size(); ++p) {
    const float n = atoms[p];
    float factor = rdf.norm_option == 1 ? 1.0f / (n * rdf.dr) : 1.0f / n;
    if (!std::isfinite(factor)) {
      out << " **WARNING** Atom type " << fmt_i0(static_cast<long long>(p) + 1)
          << " has no weighted atoms: its partial RDFs are left at 0\n";
      factor = 0.0f;
    }
    factors.push_back(factor);
  }
  return factors;
}

int ask_total(Console& con) {
  for (;;) {
    con.out << " Type 1 to calculate total neutron RDF or 2 otherwise > ";
    int answer = 0;  // a null item answers nothing: the question comes again
    read_console_int(con, answer);
    if (answer == 1 || answer == 2) return answer;
  }
}

std::vector<float> ask_scattering_lengths(Console& con, const std::vector<AtomType>& types,
                                          bool symbols_known) {
  std::vector<float> b;
  for (const AtomType& type : types) b.push_back(type.b);
  const int ntypes = static_cast<int>(types.size());
  if (symbols_known) {
    write_free(con.out, "Now give coherent scattering length b_bar in fm for each atom type...");
    for (int t = 1; t <= ntypes; ++t) {
      const std::string name = trim_right("b_bar for atom type " + fmt_i0(t) + "/" +
                                          fmt_a(types[static_cast<std::size_t>(t - 1)].symbol, 2));
      get_paramd(con, b[static_cast<std::size_t>(t - 1)], name, 1);
    }
    return b;
  }
  for (int t = 1; t <= ntypes; ++t) {
    con.out << " Give coherent scattering length in fm for atom type" << fmt_i0(t) << " > ";
    read_console_real(con, b[static_cast<std::size_t>(t - 1)]);
  }
  return b;
}

}  // namespace kz
