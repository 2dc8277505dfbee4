// Tests of the distribution-function output: the .RDF blocks (through a recording double
// of the library) and the .RDF_ASC text file.
#include "analysis/rdf/rdf_output.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "Model/fixed_text.h"
#include "Model/run_stop.h"
#include "analysis/rdf/coords_output.h"
#include "analysis/rdf/rdf_file.h"
#include "tests/unit/in_dir.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/size_limited_child.h"
#include "tests/unit/zarn/recording_quarn_library.h"
#include "tests/unit/zarn/run_data.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

// A run's data and its distribution functions, as the output step reads them.
struct OutputRun : RunData {
  RdfResult rdf;
};

// A crystal of `ntypes` types (type t: t atoms, b = t fm, symbols "A1", "A2", ...) with
// 4 bins of 0.5 Angstrom; histogram (p, q, m) = 10p + q + m/4 below bin 4.
OutputRun small_run(int ntypes, bool total) {
  OutputRun run;
  run.names.base_name = "abc";
  run.names.structure_file_name = "abc.zarn";
  run.file.cell_mode = 2;
  run.file.declared_types = ntypes;
  run.file.symbols_known = true;
  run.file.atom_types.resize(static_cast<std::size_t>(ntypes));
  run.cell.type_counts.resize(static_cast<std::size_t>(ntypes));
  for (int t = 1; t <= ntypes; ++t) {
    run.file.atom_types[static_cast<std::size_t>(t - 1)].symbol =
        "A" + std::string(1, static_cast<char>('0' + t % 10));
    for (int k = 0; k < t; ++k) run.file.cell_atoms.push_back(CellAtom{t});
    run.cell.type_counts[static_cast<std::size_t>(t - 1)].count = t;
    run.rdf.b.push_back(static_cast<float>(t));
  }
  const int natoms = run.file.natoms();
  for (int t = 1; t <= ntypes; ++t)
    run.cell.type_counts[static_cast<std::size_t>(t - 1)].fraction =
        static_cast<float>(t) / static_cast<float>(natoms);
  run.cell.unit_cell.volume = 8.0f;
  run.cell.unit_cell.number_density = static_cast<float>(natoms) / 8.0f;
  run.cell.unit_cell.dmin = 2.5f;
  run.model.layers = 1;
  run.rdf.settings.npoints = 4;
  run.rdf.settings.dr = 0.5f;
  run.rdf.settings.norm_option = 1;
  run.rdf.settings.total_answer = total ? 1 : 2;
  run.rdf.histograms.reset(ntypes, 4);
  for (int p = 1; p <= ntypes; ++p)
    for (int q = 1; q <= ntypes; ++q)
      for (int m = 0; m < 4; ++m) run.rdf.histograms.at(p, q, m) = 10.0f * p + q + 0.25f * m;
  run.rdf.total_rdf = {7.0f, 6.0f, 5.0f, 4.0f, 0.0f};
  return run;
}

struct Written {
  std::string console;
  int failed_outputs = 0;
  RecordingQuarnLibrary lib;
  ScratchDir dir;  // the working directory of the writing
};

void write(const OutputRun& run, Written& w) {
  // The base name "abc" is a plain name, so the .RDF file and its staging file are made
  // in the working directory.
  InDir here(w.dir.path());
  const ConsoleRun r = run_on_replies("", [&](Console& con) {
    write_rdf_file(con, run.names, run.file, run.cell, run.model, run.rdf, w.lib,
                   "05-MAR-2024 09:07:03");
  });
  // The writing never stops the run: a stop or an error fails the test.
  EXPECT_EQ(r.stop, -1) << r.out;
  EXPECT_EQ(r.error, "") << r.out;
  w.console = r.out;
  w.failed_outputs = r.failed_outputs;
}

const std::string kOutputFileLine = " Output file : abc.RDF" + std::string(33, ' ') + "\n";

TEST(RdfFile, TwoTypesWithTheTotalGiveFiveBlocksInOneSession) {
  OutputRun run = small_run(2, true);
  Written w;
  write(run, w);
  EXPECT_EQ(w.console, kOutputFileLine + " Number of output blocks =   5\n");
  ASSERT_FALSE(w.lib.calls.empty());
  EXPECT_EQ(w.lib.calls.front(), "activate quarn 5 0 0");
  EXPECT_EQ(w.lib.calls.back(), "deactivate");
  std::vector<std::string> puts;
  for (const std::string& call : w.lib.calls)
    if (call.rfind("put ", 0) == 0) puts.push_back(call);
  const std::string blank = "put h_block data 0 [   ] Data points";
  EXPECT_EQ(puts, (std::vector<std::string>{"put h_block data 0 [new] Data points", blank, blank,
                                            blank, blank}));
  EXPECT_EQ(w.lib.calls.at(2), "transfer h_block.file <-- string 1 80");

  // Per block: the label, the history, the values with the last bin 0, and the counts.
  const struct {
    std::string ylabel, history;
    std::vector<float> y;
  } blocks[] = {
      {"   RDF n1-1(r) / atoms per Angstrom", "A1-A1 : A1A2", {11.0f, 11.25f, 11.5f, 11.75f}},
      {"   RDF n1-2(r) / atoms per Angstrom", "A1-A2 : A1A2", {12.0f, 12.25f, 12.5f, 12.75f}},
      {"   RDF n2-1(r) / atoms per Angstrom", "A2-A1 : A1A2", {21.0f, 21.25f, 21.5f, 21.75f}},
      {"   RDF n2-2(r) / atoms per Angstrom", "A2-A2 : A1A2", {22.0f, 22.25f, 22.5f, 22.75f}},
      {"Total RDF / barns per Angstrom", "Total : A1A2", {7.0f, 6.0f, 5.0f, 4.0f}},
  };
  for (int n = 0; n < 5; ++n) {
    const auto& b = blocks[n];
    EXPECT_EQ(w.lib.value("h_block.ylabel", n), fixed(b.ylabel, 40)) << n;
    EXPECT_EQ(w.lib.value("h_block.history", n), fixed(b.history, 200)) << n;
    EXPECT_EQ(w.lib.table<float>("h_block.y", n), b.y) << n;
    EXPECT_EQ(w.lib.table<float>("h_block.x", n),
              (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}))
        << n;
    EXPECT_EQ(w.lib.table<float>("h_block.e", n), std::vector<float>(4, 1.0f)) << n;
    EXPECT_EQ(w.lib.value("h_block.title", n),
              fixed("abc.zarn :  Maximum reliable r =   2.50000", 80))
        << n;
    EXPECT_EQ(w.lib.value("h_block.time", n), "05-MAR-2024 09:07:03") << n;
    EXPECT_EQ(w.lib.value("h_block.user_name", n), fixed("Theory", 20)) << n;
    EXPECT_EQ(w.lib.value("h_block.inst_name", n), "ZARN    ") << n;
    EXPECT_EQ(w.lib.value("h_block.xlabel", n), fixed("r / Angstrom", 40)) << n;
    EXPECT_EQ(w.lib.value("h_block.run_no", n), fixed("1", 10)) << n;
    EXPECT_EQ(w.lib.table<float>("h_block.delta", n), std::vector<float>{0.0f}) << n;
  }
}

// The library writes every block into a staging file beside abc.RDF, which takes the
// place of the earlier abc.RDF only after the session has ended with every call done.
TEST(RdfFile, TheBlocksGoToAStagingFileThatReplacesTheFile) {
  OutputRun run = small_run(2, true);
  Written w;
  w.dir.write("abc.RDF", "the earlier file\n");
  w.lib.write_puts = true;
  write(run, w);
  std::set<std::string> destinations;
  for (const std::string& call : w.lib.calls)
    if (call.rfind("select ", 0) == 0) destinations.insert(call);
  ASSERT_EQ(destinations.size(), 1u);  // one staging file for the whole session
  const std::string select = *destinations.begin();
  EXPECT_EQ(select.rfind("select [abc.RDF.", 0), 0u) << select;
  EXPECT_EQ(select.size(), std::string("select [] Q2").size() + 200) << select;
  EXPECT_EQ(select.substr(8 + 13), std::string(187, ' ') + "] Q2") << select;
  std::string puts;
  for (const std::string& call : w.lib.calls)
    if (call.rfind("put ", 0) == 0) puts += call + "\n";
  EXPECT_EQ(w.dir.read("abc.RDF"), puts);
  EXPECT_EQ(w.dir.names(), std::set<std::string>{"abc.RDF"});
  EXPECT_EQ(w.failed_outputs, 0);
}

// Any call of the session that fails: the session still makes every call, and then the
// staging file is removed, the earlier abc.RDF stays as it was, and the console says the
// file was not written instead of giving the number of blocks.
TEST(RdfFile, AFailedLibraryCallKeepsTheEarlierFile) {
  const struct {
    const char* call;
    int at;
  } failures[] = {{"activate", 1}, {"assign", 2},  {"transfer", 30}, {"select", 3},
                  {"put", 5},      {"release", 1}, {"deactivate", 1}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.call);
    OutputRun run = small_run(2, true);
    Written w;
    w.dir.write("abc.RDF", "the earlier file\n");
    w.lib.write_puts = true;
    w.lib.fail_call = f.call;
    w.lib.fail_at = f.at;
    write(run, w);
    EXPECT_EQ(w.console, kOutputFileLine +
                             " ** ERROR: file abc.RDF was not written: the library reported the "
                             "failure on standard error\n");
    EXPECT_EQ(w.lib.calls.size(), 2u + 5u * 28u);
    EXPECT_EQ(w.dir.read("abc.RDF"), "the earlier file\n");
    EXPECT_EQ(w.dir.names(), std::set<std::string>{"abc.RDF"});
    EXPECT_EQ(w.failed_outputs, 1);
  }
}

// A name that cannot be replaced is refused before the library is called at all.
TEST(RdfFile, ANameThatCannotBeReplacedIsRefusedBeforeAnyLibraryCall) {
  const struct {
    const char* what;
    std::string base_name;
    std::string reason;
  } cases[] = {
      {"directory", "abc", "Is a directory"},
      {"FIFO", "fifo", "Invalid argument"},
      {"missing directory", "missing/abc", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutputRun run = small_run(2, true);
    run.names.base_name = c.base_name;
    Written w;
    std::filesystem::create_directory(w.dir.file("abc.RDF"));
    ASSERT_EQ(::mkfifo(w.dir.file("fifo.RDF").c_str(), 0644), 0);
    write(run, w);
    const std::string name = c.base_name + ".RDF";
    EXPECT_EQ(w.console, " Output file : " + fixed(name, 40) + "\n ** ERROR: file " + name +
                             " was not written: " + c.reason + "\n");
    EXPECT_TRUE(w.lib.calls.empty());
    EXPECT_EQ(w.dir.names(), (std::set<std::string>{"abc.RDF", "fifo.RDF"}));
    EXPECT_EQ(w.failed_outputs, 1);
  }
}

// The user values of each block, slot s at index s-1.
std::vector<float> slots(std::initializer_list<std::pair<int, float>> set) {
  std::vector<float> ut(30, 0.0f);
  for (const auto& s : set) ut[static_cast<std::size_t>(s.first - 1)] = s.second;
  return ut;
}

TEST(RdfFile, UserValuesFollowTheSlotTable) {
  // Two types: 1 and 2 atoms, fractions 1/3 and 2/3, b 1 and 2 fm, volume 8.
  const float c1 = 1.0f / 3.0f, c2 = 2.0f / 3.0f;
  const float mean_b = c1 * 1.0f + c2 * 2.0f;
  const float density = 3.0f / 8.0f;
  {
    OutputRun run = small_run(2, true);
    Written w;
    write(run, w);
    const auto block = [&](int p, int q) {
      return slots({{1, 5}, {2, 2}, {3, 1}, {4, p == 1 ? c1 : c2}, {5, q == 1 ? c1 : c2},
                    {6, float(p)}, {7, float(q)}, {8, float(q) / 8.0f}, {11, c1}, {12, c2},
                    {19, 2}, {20, 1}, {21, 1}, {22, 2}});
    };
    EXPECT_EQ(w.lib.table<float>("h_block.ut", 0), block(1, 1));
    EXPECT_EQ(w.lib.table<float>("h_block.ut", 1), block(1, 2));
    EXPECT_EQ(w.lib.table<float>("h_block.ut", 2), block(2, 1));
    EXPECT_EQ(w.lib.table<float>("h_block.ut", 3), block(2, 2));
    // The total: slots 4 and 5 as in the last pair block.
    EXPECT_EQ(w.lib.table<float>("h_block.ut", 4),
              slots({{1, 5}, {2, 2}, {3, 1}, {4, c2}, {5, c2}, {6, -1}, {7, -1},
                     {8, 0.01f * density * (mean_b * mean_b)}, {11, c1}, {12, c2}, {19, 2},
                     {20, 1}, {21, 1}, {22, 2}}));
  }
  {
    // Without the total: 4 blocks, slot 1 = 4, no scattering lengths.
    OutputRun run = small_run(2, false);
    Written w;
    write(run, w);
    EXPECT_EQ(w.console.substr(w.console.find("Number")), "Number of output blocks =   4\n");
    EXPECT_EQ(w.lib.table<float>("h_block.ut", 3),
              slots({{1, 4}, {2, 2}, {3, 2}, {4, c2}, {5, c2}, {6, 2}, {7, 2}, {8, 2.0f / 8.0f},
                     {11, c1}, {12, c2}, {19, 2}, {20, 1}}));
    EXPECT_EQ(w.lib.value("h_block.ut", 4), "");
  }
}

TEST(RdfFile, WithWeightsTheWeightedFractionsCountsAndDensityAreUsed) {
  // Weighted values unlike the plain ones (fractions 1/3 and 2/3, counts 1 and 2).
  OutputRun run = small_run(2, true);
  run.cell.weighting_mode = 1;
  run.cell.type_counts[0].weighted_fraction = 0.25f;
  run.cell.type_counts[1].weighted_fraction = 0.75f;
  run.cell.type_counts[0].weighted_count = 0.5f;
  run.cell.type_counts[1].weighted_count = 1.5f;
  run.cell.unit_cell.weighted_number_density = 0.25f;
  Written w;
  write(run, w);
  const std::vector<float> pair = w.lib.table<float>("h_block.ut", 1);  // block (1, 2)
  ASSERT_EQ(pair.size(), 30u);
  EXPECT_EQ(pair[3], 0.25f);         // c(p)
  EXPECT_EQ(pair[4], 0.75f);         // c(q)
  EXPECT_EQ(pair[7], 1.5f / 8.0f);   // weighted n(q) / V
  EXPECT_EQ(pair[10], 0.25f);        // fraction of type 1
  EXPECT_EQ(pair[11], 0.75f);        // fraction of type 2
  const float mean_b = 0.25f * 1.0f + 0.75f * 2.0f;
  EXPECT_EQ(w.lib.table<float>("h_block.ut", 4).at(7), 0.01f * 0.25f * (mean_b * mean_b));
}

TEST(RdfFile, ManyTypesShareTheSlotsFromNineteenOnInTheirFillOrder) {
  // The fractions of types 9 and 10 overwrite the cell mode and the normalisation; with 12
  // types and the total, b(1) and b(2) overwrite the fractions of types 11 and 12, and the
  // scattering lengths of types 11 and 12 have no slot.
  const struct {
    int ntypes;
    bool total;
    std::vector<std::pair<int, float>> expected;  // slots 19 to 30 of the first block
  } cases[] = {
      {10, false, {{19, 9}, {20, 10}}},
      {10, true, {{19, 9}, {20, 10}, {21, 1}, {22, 2}, {23, 3}, {30, 10}}},
      {12, false, {{19, 9}, {20, 10}, {21, 11}, {22, 12}}},
      {12, true, {{19, 9}, {20, 10}, {21, 1}, {22, 2}, {23, 3}, {30, 10}}},
  };
  for (const auto& c : cases) {
    OutputRun run = small_run(c.ntypes, c.total);
    Written w;
    write(run, w);
    const std::vector<float> ut = w.lib.table<float>("h_block.ut", 0);
    ASSERT_EQ(ut.size(), 30u);
    const float natoms = static_cast<float>(run.file.natoms());
    for (const auto& s : c.expected) {
      // Fraction slots hold t / natoms, scattering-length slots hold b(t) = t.
      const bool fraction = !(c.total && s.first >= 21);
      const float want = fraction ? s.second / natoms : s.second;
      EXPECT_EQ(ut[static_cast<std::size_t>(s.first - 1)], want)
          << c.ntypes << " types, slot " << s.first;
    }
    EXPECT_EQ(w.lib.calls.size(), 2u + static_cast<std::size_t>(c.ntypes * c.ntypes + c.total) * 28u);
  }
}

TEST(RdfFile, AMoleculeHasNoDensitySlotAndItsFileNameAsTitle) {
  OutputRun run = small_run(2, true);
  run.file.cell_mode = 0;
  run.cell.unit_cell.volume = 0.0f;
  run.cell.unit_cell.number_density = 0.0f;
  run.file.symbols_known = false;
  Written w;
  write(run, w);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(w.lib.table<float>("h_block.ut", n).at(7), 0.0f) << n;
    EXPECT_EQ(w.lib.value("h_block.title", n), fixed("abc.zarn", 80)) << n;
    EXPECT_EQ(w.lib.value("h_block.history", n), std::string(200, ' ')) << n;
  }
}

// A crystal's title: the structure file name, the model's maximum reliable distance as the
// model builder prints it, all cut to 70 characters. A molecule's: the file name.
TEST(RdfFile, BlockTitle) {
  EXPECT_EQ(rdf_block_title("Quartz.zarn", true, 1, 4.913f),
            "Quartz.zarn :  Maximum reliable r =   4.91300    " + std::string(21, ' '));
  EXPECT_EQ(rdf_block_title(std::string(60, 'n') + ".zarn", true, 0, 4.913f),
            std::string(60, 'n') + ".zarn :  M");
  EXPECT_EQ(rdf_block_title("Quartz.zarn", false, 1, 4.913f), fixed("Quartz.zarn", 70));
}

// The two text files of the step, each with the writer that makes it.
const struct TextFile {
  const char* extension;
  void (*write)(Console&, const OutputRun&);
} kTextFiles[] = {
    {".RDF_ASC",
     [](Console& con, const OutputRun& run) { write_rdf_text(con, run.names.base_name, run.rdf); }},
    {".coords",
     [](Console& con, const OutputRun& run) {
       write_coords(con, run.names, run.file, run.cell, run.model);
     }},
};

// A run with one model atom, so that both files have records to write.
OutputRun text_run(const std::string& base_name) {
  OutputRun run = small_run(1, false);
  run.names.base_name = base_name;
  run.names.full_name = base_name + ".zarn";
  run.model.pos = {Vec3{1.0f, 2.0f, 3.0f}};
  run.model.type = {1};
  return run;
}

TEST(RdfTextAndCoords, ACreationFailureIsReportedAndTheRunGoesOn) {
  for (const TextFile& t : kTextFiles) {
    ScratchDir dir;
    OutputRun run = text_run(dir.file("missing/abc"));
    ScriptedConsole con;
    EXPECT_NO_THROW(t.write(con, run)) << t.extension;
    EXPECT_NE(con.written().find(" ** Error in open_new_file **\n"), std::string::npos)
        << t.extension << ":\n" << con.written();
    EXPECT_FALSE(dir.exists("missing")) << t.extension;
  }
}

// A write the disk refuses (a file-size limit, in a child process): the file is named as
// not written, the earlier file of that name stays as it was and the run goes on.
TEST(RdfTextAndCoords, AWriteThatFailsIsNamedAndTheEarlierFileKept) {
  for (const TextFile& t : kTextFiles) {
    ScratchDir dir;
    const std::string name = dir.file(std::string("abc") + t.extension);
    dir.write(std::string("abc") + t.extension, "the earlier file\n");
    OutputRun run = text_run(dir.file("abc"));
    const std::string said = in_size_limited_child(20, [&] {
      ScriptedConsole con;
      t.write(con, run);
      return con.written() + "|" + std::to_string(con.failed_outputs);
    });
    EXPECT_NE(said.find("\n ** ERROR: file " + name + " was not written: File too large\n|1"),
              std::string::npos)
        << t.extension << ":\n" << said;
    EXPECT_EQ(dir.read(std::string("abc") + t.extension), "the earlier file\n") << t.extension;
    EXPECT_EQ(dir.names(), std::set<std::string>{std::string("abc") + t.extension});
  }
}

// A FIFO under the name is refused with the open report, without waiting for a reader.
TEST(RdfTextAndCoords, AFifoIsRefusedWithoutWaiting) {
  for (const TextFile& t : kTextFiles) {
    ScratchDir dir;
    const std::string name = dir.file(std::string("abc") + t.extension);
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
    OutputRun run = text_run(dir.file("abc"));
    bool ended = false;
    const std::string said = in_size_limited_child(
        1L << 30,
        [&] {
          ScriptedConsole con;
          t.write(con, run);
          return con.written() + "|" + std::to_string(con.failed_outputs);
        },
        &ended);
    EXPECT_TRUE(ended) << t.extension;
    EXPECT_NE(said.find(" File found : " + name + "\n ** Error in open_new_file **\n"
                        " I/O status (errno value, see errno(3)) = 22\n"),
              std::string::npos)
        << t.extension << ":\n" << said;
    EXPECT_EQ(said.substr(said.size() - 2), "|1") << t.extension;
    EXPECT_TRUE(std::filesystem::is_fifo(name)) << t.extension;
  }
}

}  // namespace
}  // namespace kz
