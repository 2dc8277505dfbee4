// The .RDF intermediate file: one block per ordered pair of types and the total, through the library.
#include "analysis/rdf_file.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/output_file.h"
#include "analysis/q2_writer.h"

namespace kz {
namespace {

constexpr float kBarnsPerSquareFm = 0.01f;  // 1 barn = 100 fm^2
constexpr int kTitleField = 70;             // the block title of the run
constexpr std::size_t kFileField = 200;     // the writer takes the destination in 200 characters
// Why the file was not written when the library said no: it writes the cause itself.
const char kLibraryFailed[] = "the library reported the failure on standard error";

// The user values of the blocks. Slot s is ut[s-1]; a slot past 30 is never written, so
// the scattering lengths of types 11 and 12 are left out (the fractions of types 9 to 12
// already share slots 19 to 22 with the cell mode, the normalisation and b(1), b(2)).
class UserValues {
 public:
  void set(int slot, float value) {
    if (slot >= 1 && slot <= kUserValues) values_[static_cast<std::size_t>(slot - 1)] = value;
  }
  const std::vector<float>& values() const { return values_; }

 private:
  std::vector<float> values_ = std::vector<float>(kUserValues, 0.0f);
};

// The fraction that weights type t: the weighted one when the run has weights.
float fraction(const ZarnRun& run, int t) {
  return run.weighting_mode != 0 ? run.type(t).weighted_fraction : run.type(t).fraction;
}

// Two-digit type numbers need I2, the others I1.
std::string type_number(int t) { return fmt_i(t, t >= 10 ? 2 : 1); }

// The texts and tables that stay the same from block to block.
struct BlockFields {
  std::string q2file, xlabel, user_name, inst_name, title, time, history;
  std::vector<float> x, e;
  UserValues ut;
};

}  // namespace

void write_rdf_file(Console& con, ZarnRun& run, QuarnLibrary& lib, const std::string& time) {
  const int ntypes = run.ntypes;
  const int npoints = run.rdf.npoints;
  const bool total = run.rdf.total_answer == 1;
  const int nblocks = ntypes * ntypes + (total ? 1 : 0);

  if (!run.is_crystal()) run.block_title = fixed(run.structure_file_name, kTitleField);
  const std::string name = run.base_name + ".RDF";
  con.out << " Output file : " << fmt_a(fixed(name, kFileField), 40) << "\n";

  // The library writes the staging file; its name must reach the library whole.
  OutputFile staged;
  int refused = staged.stage_for_writer(name);
  if (refused == 0 && staged.staging_name().size() > kFileField) refused = ENAMETOOLONG;
  if (refused != 0) {
    staged.discard();
    report_not_written(con, name, std::strerror(refused));
    return;
  }

  BlockFields f;
  f.q2file = fixed(staged.staging_name(), kFileField);
  bool all_done = true;  // every call of the library returned 0
  const int session_mode = 0;
  const float session_value = 0.0f;
  all_done = lib.activate_session("quarn", 5, session_mode, session_value) == 0 && all_done;
  f.xlabel = fixed("r / Angstrom", 40);
  f.user_name = fixed("Theory", 20);
  f.inst_name = fixed("ZARN", 8);
  f.time = fixed(time, 20);
  int inew = 1;
  f.title = fixed(run.block_title, 80);

  f.ut.set(19, static_cast<float>(run.cell_mode));
  f.ut.set(20, static_cast<float>(run.rdf.norm_option));
  f.ut.set(1, static_cast<float>(nblocks));
  f.ut.set(2, static_cast<float>(ntypes));
  f.ut.set(3, static_cast<float>(run.rdf.total_answer));
  for (int t = 1; t <= ntypes; ++t) f.ut.set(10 + t, fraction(run, t));

  f.history = std::string(200, ' ');
  if (run.symbols_known) {
    f.history.replace(0, 8, "Xx-Xx : ");
    for (int t = 1; t <= ntypes; ++t)
      f.history.replace(static_cast<std::size_t>(8 + 2 * (t - 1)), 2, fixed(run.type(t).symbol, 2));
  }

  f.x.resize(static_cast<std::size_t>(npoints) + 1);
  for (int k = 1; k <= npoints + 1; ++k)
    f.x[static_cast<std::size_t>(k - 1)] = static_cast<float>(k - 1) * run.rdf.dr;
  f.e.assign(static_cast<std::size_t>(npoints) + 1, 1.0f);
  std::vector<float> y(static_cast<std::size_t>(npoints) + 1, 0.0f);

  const auto put_scattering_lengths = [&] {
    for (int t = 1; t <= ntypes; ++t) f.ut.set(20 + t, run.type(t).b);
  };
  const auto write_block = [&](const std::string& ylabel) {
    const bool done = write_q2int_ng(
        con.out, lib, f.q2file, std::string(80, ' '), f.xlabel, ylabel, f.user_name, f.inst_name,
        f.title, f.time, f.history, f.x, y, f.e, f.ut.values(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 0.0f, npoints, npoints + 1, kUserValues, 0, 0, 1, inew, 0, 0);
    all_done = done && all_done;
    inew = 0;
  };

  for (int p = 1; p <= ntypes; ++p) {
    for (int q = 1; q <= ntypes; ++q) {
      if (total) put_scattering_lengths();
      f.ut.set(4, fraction(run, p));
      f.ut.set(5, fraction(run, q));
      for (int k = 1; k <= npoints + 1; ++k)
        y[static_cast<std::size_t>(k - 1)] = run.histograms.at(p, q, k - 1);
      const std::string ylabel = fixed(fmt_x(2) + " RDF n" + type_number(p) + "-" +
                                           type_number(q) + "(r) / atoms per Angstrom",
                                       40);
      f.ut.set(6, static_cast<float>(p));
      f.ut.set(7, static_cast<float>(q));
      if (run.symbols_known) {
        f.history.replace(0, 2, fixed(run.type(p).symbol, 2));
        f.history.replace(3, 2, fixed(run.type(q).symbol, 2));
      }
      if (run.is_crystal()) {
        const float n = run.weighting_mode != 0 ? run.type(q).weighted_count
                                                : static_cast<float>(run.type(q).count);
        f.ut.set(8, n / run.cell.volume);
      }
      write_block(ylabel);
    }
  }

  if (total) {
    for (int k = 1; k <= npoints + 1; ++k)
      y[static_cast<std::size_t>(k - 1)] = run.total_rdf[static_cast<std::size_t>(k - 1)];
    put_scattering_lengths();
    f.ut.set(6, -1.0f);
    f.ut.set(7, -1.0f);
    if (run.symbols_known) f.history.replace(0, 5, "Total");
    float mean_b = 0.0f;
    for (int t = 1; t <= ntypes; ++t) mean_b = mean_b + fraction(run, t) * run.type(t).b;
    // A molecule has no cell, so no number density.
    float density = run.weighting_mode != 0 ? run.cell.weighted_number_density
                                            : run.cell.number_density;
    if (!run.is_crystal()) density = 0.0f;
    f.ut.set(8, kBarnsPerSquareFm * density * (mean_b * mean_b));
    write_block(fixed("Total RDF / barns per Angstrom", 40));
  }

  all_done = lib.deactivate_session() == 0 && all_done;
  if (!all_done) {
    staged.discard();
    report_not_written(con, name, kLibraryFailed);
    return;
  }
  if (const int err = staged.commit(); err != 0) {
    report_not_written(con, name, std::strerror(err));
    return;
  }
  con.out << " Number of output blocks =" << fmt_i_fit(nblocks, 4) << "\n";
}

}  // namespace kz
