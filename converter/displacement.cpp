// Mean-square displacements per atom type and pair, and the .urms file (CIF input).
#include "converter/displacement.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Model/degree_trig.h"
#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/option_menu.h"
#include "Model/prompts.h"
#include "Model/unit_numbers.h"

namespace kz {
namespace {

constexpr float kTwoPiSquared = 19.73921f;    // 2 pi^2
constexpr float kSixPiSquared = 59.21763f;    // 6 pi^2
constexpr float kEightPiSquared = 78.95684f;  // 8 pi^2: B = 8 pi^2 <u2>

std::string value_pair(float u2) {
  return "<u2>=" + fmt_f(u2, 8, 5) + "  sqrt(<u2>)" + fmt_f(std::sqrt(u2), 8, 5);
}

// The menu of factors: 1 anisotropic, 2 isotropic.
int ask_factor_kind(Console& con) {
  return ask_option_menu(con,
                         {"Options...", "1) Use anisotropic temperature factors",
                          "2) Use isotropic temperature factors"},
                         2);
}

// The sub-menu of the isotropic factors: 1 values are <u2> already, 2 values are B.
int ask_biso_meaning(Console& con, float mean_biso) {
  return ask_option_menu(con,
                         {"Options for interpreting 'Biso' data...",
                          "1) Interpret as <u**2> values", "2) Interpret as Biso values"},
                         mean_biso > 0.1f ? 2 : 1);
}

// The warning for factors that the file does not give, or gives as zeros only; the
// computation goes on with the values at hand.
void warn_about_factors(std::ostream& out, ConverterRun& run, bool found, float sum,
                        const std::string& kind) {
  if (found && sum == 0.0f) {
    write_free(out, "**WARNING** All factors equal to zero ?");
    run.error_flag = true;
  } else if (!found) {
    write_free(out, "**WARNING** " + kind + " factors not found in .CIF file");
    run.error_flag = true;
  }
}

// The sum of the isotropic factors, and their mean over the atoms with a positive one
// (0 when there is none or the file gives none); the sum of every anisotropic U.
struct FactorSums {
  float mean_biso = 0.0f, sum_biso = 0.0f, sum_u = 0.0f;
};

FactorSums factor_sums(const ConverterRun& run) {
  FactorSums f;
  if (run.isofound) {
    int n_positive = 0;
    for (const UniqueAtom& at : run.unique_atoms) {
      f.sum_biso = f.sum_biso + at.biso;
      if (at.biso > 0.0f) ++n_positive;
    }
    if (n_positive > 0) f.mean_biso = f.sum_biso / static_cast<float>(n_positive);
  }
  if (run.anisofound) {
    for (const UniqueAtom& at : run.unique_atoms) {
      for (float v : at.u) f.sum_u = f.sum_u + v;
    }
  }
  return f;
}

// Each atom's mean-square displacement <u2> (usq), from the factors the user chooses:
// the anisotropic U (a third of the trace in a cell of right angles) or the isotropic
// values, taken as <u2> or as B = 8 pi^2 <u2>.
void set_mean_square_displacements(Console& con, ConverterRun& run) {
  std::ostream& out = con.out;
  std::vector<UniqueAtom>& atoms = run.unique_atoms;
  const FactorSums sums = factor_sums(run);
  const Cell& cell = run.cell;
  if (ask_factor_kind(con) == 1) {
    warn_about_factors(out, run, run.anisofound, sums.sum_u, "Anisotropic");
    if (cell.alpha == 90.0f && cell.beta == 90.0f && cell.gamma == 90.0f) {
      write_free(out, "All cell angles are 90 degrees");
      for (UniqueAtom& at : atoms) at.usq = (at.u[0] + at.u[1] + at.u[2]) / 3.0f;
    } else {
      for (UniqueAtom& at : atoms) {
        at.usq = usq_ave(cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma, at.u);
      }
    }
  } else {
    warn_about_factors(out, run, run.isofound, sums.sum_biso, "Isotropic");
    const bool as_biso = ask_biso_meaning(con, sums.mean_biso) == 2;
    for (UniqueAtom& at : atoms) at.usq = as_biso ? at.biso / kEightPiSquared : at.biso;
  }
}

// The mean <u2> of each atom type and of all atoms, weighted by multiplicity times
// occupancy; a pair's <u2> is the sum of its two types'.
struct MeanDisplacements {
  std::vector<float> type_u2;  // by type - 1
  float overall = 0.0f;
  float pair(int i, int j) const {
    return type_u2[static_cast<std::size_t>(i)] + type_u2[static_cast<std::size_t>(j)];
  }
};

// The weighted means. An atom without a type (its element is not in the ordering list)
// counts only in the overall mean; a mean without weight says so and sets the error
// flag, and keeps its unweighted sum.
MeanDisplacements mean_displacements(std::ostream& out, ConverterRun& run) {
  const int ntypes = run.types.ntypes;
  MeanDisplacements m;
  m.type_u2.assign(static_cast<std::size_t>(ntypes), 0.0f);
  std::vector<float> type_weight(static_cast<std::size_t>(ntypes), 0.0f);
  float total_weight = 0.0f, weighted_sum = 0.0f;
  for (const UniqueAtom& at : run.unique_atoms) {
    const float w = static_cast<float>(at.multiplicity) * at.occupancy;
    total_weight = total_weight + w;
    weighted_sum = weighted_sum + at.usq * w;
    if (at.type >= 1 && at.type <= ntypes) {
      m.type_u2[at.type - 1] = m.type_u2[at.type - 1] + at.usq * w;
      type_weight[at.type - 1] = type_weight[at.type - 1] + w;
    }
  }
  m.overall = weighted_sum;
  if (total_weight == 0.0f) {
    write_free(out, "**Weightsum error calculating <u2> for all atoms");
    run.error_flag = true;
  } else {
    m.overall = weighted_sum / total_weight;
  }
  for (int t = 0; t < ntypes; ++t) {
    if (type_weight[t] == 0.0f) {
      write_free(out, "**Weightsum error calculating <u2> for element");
      run.error_flag = true;
    } else {
      m.type_u2[t] = m.type_u2[t] / type_weight[t];
    }
  }
  return m;
}

// The console tables: each unique atom, each type, all atoms, each ordered pair of types.
void report_displacements(std::ostream& out, const ConverterRun& run,
                          const MeanDisplacements& m) {
  const int ntypes = run.types.ntypes;
  const std::vector<std::string>& symbols = run.types.symbols;
  write_free(out);
  write_free(out, "Mean square displacements for unique atoms in cell...");
  for (const UniqueAtom& at : run.unique_atoms) {
    const std::string symbol = trim_right(fixed(at.element, 2));
    const int e = static_cast<int>(symbol.size());
    const int s = len_int(at.serial);
    out << ' ' << symbol << fmt_i0(at.serial) << ':' << fmt_x(std::max(0, 7 - e - s))
        << value_pair(at.usq) << '\n';
  }
  write_free(out);
  write_free(out, "Average mean square dispacements for elements...");
  for (int t = 0; t < ntypes; ++t) {
    out << " Type " << fmt_i0(t + 1) << ":  " << fixed(symbols[t], 2) << "  "
        << value_pair(m.type_u2[t]) << '\n';
  }
  write_free(out);
  out << " Average for all atoms:  " << value_pair(m.overall) << '\n';
  write_free(out);
  write_free(out, "Mean square distance variation <uij> for partials...");
  for (int i = 0; i < ntypes; ++i) {
    const std::string si = trim_right(fixed(symbols[i], 2));
    for (int j = 0; j < ntypes; ++j) {
      const std::string sj = trim_right(fixed(symbols[j], 2));
      out << ' ' << fmt_i0(i + 1) << '-' << fmt_i0(j + 1) << ' ' << si << '-' << sj
          << fmt_x(std::max(0, 5 - static_cast<int>(si.size() + sj.size()))) << ":  "
          << value_pair(m.pair(i, j)) << '\n';
    }
  }
}

// The .urms file: the number of records to follow, the root-mean-square displacement of
// each ordered pair of types, then sqrt(2 <u2>) of all atoms.
void write_urms_file(Console& con, const ConverterRun& run, const MeanDisplacements& m) {
  const int ntypes = run.types.ntypes;
  // Named after the whole base name without its trailing blanks, not its first base_len
  // characters as the structure and ATOMS files are (they differ after a typed blank).
  const std::string file_name = trim_right(run.base_name) + ".urms";
  con.out << " Creating file " << file_name << '\n';
  OutputFile output;
  // A file that could not be created has had its report; the run goes on without it.
  if (open_new_file(con, file_name, output, kUnitUrms, 0, 0, 0, 1) != 0) return;
  std::ostream& file = output.stream();
  file << ' ' << fmt_i0(ntypes * ntypes + 1) << '\n';
  for (int i = 0; i < ntypes; ++i) {
    for (int j = 0; j < ntypes; ++j) {
      file << ' ' << fmt_i0(i + 1) << ' ' << fmt_i0(j + 1) << " 1 1 "
           << fmt_f(std::sqrt(m.pair(i, j)), 8, 5) << '\n';
    }
  }
  file << " 0 0 1 1 " << fmt_f(std::sqrt(2.0f * m.overall), 8, 5) << '\n';
  close_new_file(con, output, file_name);
}

}  // namespace

void matrix_prod(float c[3][3], const float a[3][3], const float b[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 3; ++k) s = s + a[i][k] * b[k][j];
      c[i][j] = s;
    }
  }
}

float usq_ave(float a, float b, float c, float alpha, float beta, float gamma, const float u[6]) {
  const float ca = cos_deg(alpha), cb = cos_deg(beta), cg = cos_deg(gamma);
  const float sa = sin_deg(alpha), sb = sin_deg(beta), sg = sin_deg(gamma);
  const float v = a * b * c * std::sqrt(1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg);
  const float as = b * c * sa / v;
  const float bs = a * c * sb / v;
  const float cs = a * b * sg / v;
  const float b11 = kTwoPiSquared * as * as * u[0];
  const float b22 = kTwoPiSquared * bs * bs * u[1];
  const float b33 = kTwoPiSquared * cs * cs * u[2];
  const float b12 = kTwoPiSquared * as * bs * u[3];
  const float b13 = kTwoPiSquared * as * cs * u[4];
  const float b23 = kTwoPiSquared * bs * cs * u[5];
  const float m11 = a * a, m22 = b * b, m33 = c * c;
  const float m12 = a * b * cg, m13 = a * c * cb, m23 = b * c * ca;
  return (b11 * m11 + b22 * m22 + b33 * m33 + 2.0f * b12 * m12 + 2.0f * b13 * m13 +
          2.0f * b23 * m23) /
         kSixPiSquared;
}

void displacement_step(Console& con, ConverterRun& run) {
  std::ostream& out = con.out;
  if (run.file_option != 2) return;
  if (!run.full_multiplicity) {
    write_free(out, "Full multiplicity data not available");
    write_free(out, "Atomic displacement calculations will not be done");
    return;
  }
  write_free(out);
  int wanted = 1;
  get_intd(con, wanted, "1 to create a .URMS temperature factor file, or 0 otherwise", 1);
  if (wanted != 1) return;

  set_mean_square_displacements(con, run);
  const MeanDisplacements means = mean_displacements(out, run);
  report_displacements(out, run, means);
  write_urms_file(con, run, means);
}

}  // namespace kz
