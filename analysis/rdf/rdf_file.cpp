// The .RDF intermediate file: one block per ordered pair of types and the total, through the library.
#include "analysis/rdf/rdf_file.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/output_file.h"
#include "analysis/crystal/model_builder.h"
#include "analysis/rdf/q2_writer.h"

namespace kz {
namespace {

constexpr float kBarnsPerSquareFm = 0.01f;  // 1 barn = 100 fm^2
constexpr int kTitleField = 70;             // the block title of the run
constexpr std::size_t kFileField = 200;     // the writer takes the destination in 200 characters
// Why the file was not written when the library said no: it writes the cause itself.
const char kLibraryFailed[] = "the library reported the failure on standard error";

// Sets user value `slot` of a block: slot s is ut[s-1]. A slot past 30 is never written,
// so the scattering lengths of types 11 and 12 are left out (the fractions of types 9 to
// 12 already share slots 19 to 22 with the cell mode, the normalisation and b(1), b(2)).
void set_user_value(Q2Block<float>& block, int slot, float value) {
  if (slot >= 1 && slot <= kUserValues) block.ut[static_cast<std::size_t>(slot - 1)] = value;
}

// Two-digit type numbers need I2, the others I1.
std::string type_number(int t) { return fmt_i(t, t >= 10 ? 2 : 1); }

// User values 21 onward: the scattering length of each type.
void put_scattering_lengths(Q2Block<float>& block, int ntypes, const RdfResult& rdf) {
  for (int t = 1; t <= ntypes; ++t)
    set_user_value(block, 20 + t, rdf.b[static_cast<std::size_t>(t - 1)]);
}

// What every block of the run shares, written into the staging file `q2file`; from block
// to block only y, ylabel, the history's pair, some user values and inew change. The
// instrument values, emode, spec_no and debug stay 0.
Q2Block<float> common_block(const std::string& q2file, const std::string& title, int nblocks,
                            const StructureFile& file, const DerivedCell& cell,
                            const RdfResult& rdf, const std::string& time) {
  const int ntypes = file.ntypes();
  const int npoints = rdf.settings.npoints;
  Q2Block<float> block;
  block.q2file = fixed(q2file, kFileField);
  block.filefield = std::string(80, ' ');
  block.xlabel = fixed("r / Angstrom", 40);
  block.user_name = fixed("Theory", 20);
  block.inst_name = fixed("ZARN", 8);
  block.time = fixed(time, 20);
  block.inew = 1;
  block.irun_no = 1;
  block.title = fixed(title, 80);

  block.ut.assign(kUserValues, 0.0f);
  block.nut = kUserValues;
  set_user_value(block, 19, static_cast<float>(file.cell_mode));
  set_user_value(block, 20, static_cast<float>(rdf.settings.norm_option));
  set_user_value(block, 1, static_cast<float>(nblocks));
  set_user_value(block, 2, static_cast<float>(ntypes));
  set_user_value(block, 3, static_cast<float>(rdf.settings.total_answer));
  for (int t = 1; t <= ntypes; ++t) set_user_value(block, 10 + t, cell.fraction_of_type(t));

  block.history = std::string(200, ' ');
  if (file.symbols_known) {
    block.history.replace(0, 8, "Xx-Xx : ");
    for (int t = 1; t <= ntypes; ++t)
      block.history.replace(static_cast<std::size_t>(8 + 2 * (t - 1)), 2,
                            fixed(file.type(t).symbol, 2));
  }

  // npoints + 1 bin edges, and as many y and e values of which npoints are sent.
  block.nx = npoints + 1;
  block.ntc = npoints;
  block.x.resize(static_cast<std::size_t>(npoints) + 1);
  for (int k = 1; k <= npoints + 1; ++k)
    block.x[static_cast<std::size_t>(k - 1)] = static_cast<float>(k - 1) * rdf.settings.dr;
  block.e.assign(static_cast<std::size_t>(npoints) + 1, 1.0f);
  block.y.assign(static_cast<std::size_t>(npoints) + 1, 0.0f);
  return block;
}

// The user values and the history that depend on the type pair (p, q), and the pair's
// histogram as y. With the total, every block carries the scattering lengths.
void set_pair_block(Q2Block<float>& block, int p, int q, const StructureFile& file,
                    const DerivedCell& cell, const RdfResult& rdf) {
  const int ntypes = file.ntypes();
  if (rdf.total_computed()) put_scattering_lengths(block, ntypes, rdf);
  set_user_value(block, 4, cell.fraction_of_type(p));
  set_user_value(block, 5, cell.fraction_of_type(q));
  for (int k = 1; k <= rdf.settings.npoints + 1; ++k)
    block.y[static_cast<std::size_t>(k - 1)] = rdf.histograms.at(p, q, k - 1);
  block.ylabel = fixed(fmt_x(2) + " RDF n" + type_number(p) + "-" + type_number(q) +
                           "(r) / atoms per Angstrom",
                       40);
  set_user_value(block, 6, static_cast<float>(p));
  set_user_value(block, 7, static_cast<float>(q));
  if (file.symbols_known) {
    block.history.replace(0, 2, fixed(file.type(p).symbol, 2));
    block.history.replace(3, 2, fixed(file.type(q).symbol, 2));
  }
  if (file.is_crystal())
    set_user_value(block, 8, cell.atoms_of_type(q) / cell.unit_cell.volume);
}

// The total block: the total as y, the pair (-1, -1), and in user value 8 the density
// times the squared mean scattering length, in barns per cubic Angstrom.
void set_total_block(Q2Block<float>& block, const StructureFile& file, const DerivedCell& cell,
                     const RdfResult& rdf) {
  const int ntypes = file.ntypes();
  for (int k = 1; k <= rdf.settings.npoints + 1; ++k)
    block.y[static_cast<std::size_t>(k - 1)] = rdf.total_rdf[static_cast<std::size_t>(k - 1)];
  put_scattering_lengths(block, ntypes, rdf);
  set_user_value(block, 6, -1.0f);
  set_user_value(block, 7, -1.0f);
  if (file.symbols_known) block.history.replace(0, 5, "Total");
  float mean_b = 0.0f;
  for (int t = 1; t <= ntypes; ++t)
    mean_b = mean_b + cell.fraction_of_type(t) * rdf.b[static_cast<std::size_t>(t - 1)];
  // A molecule has no cell, so no number density.
  float density = cell.weighted() ? cell.unit_cell.weighted_number_density
                                  : cell.unit_cell.number_density;
  if (!file.is_crystal()) density = 0.0f;
  set_user_value(block, 8, kBarnsPerSquareFm * density * (mean_b * mean_b));
  block.ylabel = fixed("Total RDF / barns per Angstrom", 40);
}

}  // namespace

std::string rdf_block_title(const std::string& structure_file_name, bool crystal, int layers,
                            float dmin) {
  if (!crystal) return fixed(structure_file_name, kTitleField);
  return fixed(trim_right(structure_file_name) + " : " +
                   fixed(reliable_r_text(layers, dmin), kTitleField),
               kTitleField);
}

void write_rdf_file(Console& con, const RunNames& names, const StructureFile& file,
                    const DerivedCell& cell, const ModelAtoms& model, const RdfResult& rdf,
                    QuarnLibrary& lib, const std::string& time) {
  const int ntypes = file.ntypes();
  const int nblocks = ntypes * ntypes + (rdf.total_computed() ? 1 : 0);
  const std::string name = names.base_name + ".RDF";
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

  Q2Block<float> block = common_block(
      staged.staging_name(),
      rdf_block_title(names.structure_file_name, file.is_crystal(), model.layers,
                      cell.unit_cell.dmin),
      nblocks, file, cell, rdf, time);
  bool all_done = true;  // every call of the library returned 0
  const int session_mode = 0;
  const float session_value = 0.0f;
  all_done = lib.activate_session("quarn", 5, session_mode, session_value) == 0 && all_done;
  const auto write_block = [&] {
    all_done = write_q2int_ng(con.out, lib, block) && all_done;
    block.inew = 0;
  };
  for (int p = 1; p <= ntypes; ++p) {
    for (int q = 1; q <= ntypes; ++q) {
      set_pair_block(block, p, q, file, cell, rdf);
      write_block();
    }
  }
  if (rdf.total_computed()) {
    set_total_block(block, file, cell, rdf);
    write_block();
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
