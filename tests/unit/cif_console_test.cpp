// What the CIF reader shows on the console at print level 1 for a complete small file.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/cif_reader.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/scripted_console.h"

namespace kz {
namespace {

TEST(CifConsole, PrintLevelOneReport) {
  ScratchDir dir;
  std::filesystem::copy_file(std::string(KZ_SOURCE_DIR) + "/tests/data/cif/nacl.cif",
                             dir.file("nacl.cif"));
  ScriptedConsole con;
  ConverterRun run;
  const CifReadResult result = readcif(con, dir.file("nacl.cif"), 1, run);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(con.written(),
            " modpcfile: Maximum record length of file = 41\n"
            " modpcfile: Number of records in input file = 33\n"
            " modpcfile2: No modification required\n"
            " inqfilerec: Number of records in file = 33\n"
            " inqfilerec: Maximum record length = 41\n"
            " readcif2: Number of loop records = 3\n"
            " _atom_site_label record = 15\n"
            " _symmetry_equiv_pos_as_xyz record = 11\n"
            " _atom_site_aniso_label record = 25\n"
            " readcif2: cell contents are in loop number 2\n"
            " readcif2: anisotropic thermal factors are in loop number 3\n"
            " readcif: Number of atoms for which thermal factors were found = 2\n"
            " readcif2: atom position operators are in loop number 1\n"
            "\n"
            " a =   5.430700    \n"
            " b =   5.430700    \n"
            " c =   5.430700    \n"
            " alpha =   90.00000    \n"
            " beta =   90.00000    \n"
            " gamma =   90.00000    \n"
            " iSG = 225\n"
            " Space group: F m -3 m            \n"
            " Number of unique atoms in cell = 2\n"
            " Atom       occup  x        y        z        Biso\n"
            " Na1 4 4a   1.000  0.00000  0.00000  0.00000  1.20000\n"
            " Cl1 4 4b   1.000  0.50000  0.50000  0.50000  0.90000\n"
            " Atom  U11      U22      U33      U12      U13      U23\n"
            " Na1   0.01000  0.01000  0.01000  0.00000  0.00000  0.00000\n"
            " Cl1   0.02000  0.02000  0.02000  0.00000  0.00000  0.00000\n"
            " Atom position operators were found in file\n"
            " Number of operators, nposop = 2\n");
}

TEST(CifConsole, PrintLevelTwoEchoesRecords) {
  ScratchDir dir;
  dir.write("e.cif", "_cell_length_a 3.0\r\nab\r\n");
  ScriptedConsole con;
  ConverterRun run;
  readcif(con, dir.file("e.cif"), 2, run);
  // Records are shown at the longest record's length, right-justified in 70 columns,
  // with carriage returns turned into blanks (a CR before the line feed belongs to the
  // record, so the longest record is 19 characters).
  const std::string echo = " 1 " + std::string(51, ' ') + "_cell_length_a 3.0 \n" + " 2 " +
                           std::string(51, ' ') + "ab                 \n";
  EXPECT_NE(con.written().find(echo), std::string::npos) << con.written();
}

TEST(CifConsole, PrintLevelTwoEchoCutsLongRecordsTo70) {
  ScratchDir dir;
  const std::string longer = "_cell_length_b 4.0 #" + std::string(70, 'x');
  dir.write("e.cif", "ab\n" + longer + "\n");
  ScriptedConsole con;
  ConverterRun run;
  readcif(con, dir.file("e.cif"), 2, run);
  // With the longest record past 70 characters, every record shows its first 70,
  // a shorter one padded with blanks after it.
  const std::string echo = " 1 ab" + std::string(68, ' ') + "\n 2 " + longer.substr(0, 70) + "\n";
  EXPECT_NE(con.written().find(echo), std::string::npos) << con.written();
}

}  // namespace
}  // namespace kz
