// The questions of the distance analysis: range, origin options, unique atoms, bond valences.
#include "analysis/geometry/distance_dialogue.h"

#include <string>

#include "Model/free_format.h"
#include "Model/list_read.h"
#include "Model/prompts.h"
#include "analysis/dialogue/dialogue.h"

namespace kz {
namespace {

constexpr std::size_t kRangeField = 200;      // a range reply is read into 200 characters
constexpr std::size_t kParameterField = 80;   // a bond-valence line into 80

// A value read, or a null item that leaves the value as it was.
bool answered(ReadStatus st) { return st == ReadStatus::kOk || st == ReadStatus::kNull; }

}  // namespace

void explain_range(Console& con) {
  write_free(con.out);
  write_free(con.out, "You must specify a and b");
  write_free(con.out, "If a>b program will search for distances in the range a +/- b");
  write_free(con.out, "If a<b program will search for distances in the range from a to b");
}

void ask_range(Console& con, float& a, float& b) {
  for (;;) {
    con.out << " Give a and b > ";
    std::string line;
    int n = 0;
    read_reply(con, line, n, kRangeField);
    if (n == 0) {
      a = -1.0f;
      break;
    }
    // Both values or neither: a reply that fails half-way leaves a and b as they were.
    float na = a, nb = b;
    ListReader reader(line);
    if (!answered(reader.next_real(na))) continue;
    if (!answered(reader.next_real(nb))) continue;
    a = na;
    b = nb;
    break;
  }
  if (b > a) {
    const float h = (b - a) * 0.5f;
    const float c = (b + a) * 0.5f;
    a = c;
    b = h;
  }
  // Otherwise a is already the centre and b the half-width.
}

void ask_origin_options(Console& con, DistanceState& state) {
  int answer = 0;
  do {
    write_free(con.out, "Give 2 to consider all possible origin atoms, or");
    answer = read_yes_no(con, " 1 to only consider origin atoms in the origin cell (1) > ");
  } while (answer != 1 && answer != 2);
  state.origin_option = answer;
  state.show_cell_index =
      answer_is(con, " 2 to show cell index in output, 1 otherwise (1) > ", Choice::kTwo);
}

int ask_unique_option(Console& con, int unique_count) {
  if (unique_count == 0) {
    write_free(con.out, "No unique atoms found - all possible origin atoms will be considered");
    return 1;
  }
  write_free(con.out, "Unique atom options...");
  write_free(con.out, " 1) Consider all possible origin atoms");
  write_free(con.out, " 2) Consider only unique atoms as origin atom");
  // A rejected value is shown by the next prompt and kept by an empty reply.
  int option = 2;
  do {
    get_intd(con, option, "unique atom option", 1);
  } while (option != 1 && option != 2);
  return option;
}

int ask_bond_valence_option(Console& con) {
  write_free(con.out);
  int option = 1;
  do {
    option = 1;
    get_intd(con, option, "2 to do bond-valence analysis, 1 otherwise", 1);
  } while (option != 1 && option != 2);
  return option;
}

void read_bond_valence_parameters(Console& con, int ntypes, BondValenceTable& r0) {
  r0.clear();
  write_free(con.out, "It is assumed that Brese & O'Keeffe's formalism is used");
  write_free(con.out, "See Acta Cryst. B 47 (1991) 192.");
  write_free(con.out, "For each bond-valence parameter give: i j Rij");
  write_free(con.out, "i.e. two atom types and a bond-valence parameter value");
  write_free(con.out, "Press return to end input of bond-valence parameters");
  write_free(con.out, "Not all bond-valence parameters need be specified");
  for (;;) {
    con.out << " Give i j Rij > ";
    std::string line;
    int n = 0;
    read_reply(con, line, n, kParameterField);
    if (n == 0) {
      write_free(con.out, "Input of bond-valence parameters ended");
      write_free(con.out);
      return;
    }
    // All three values must be given on the line; a type outside the structure's
    // types would name no row of the table.
    int i = 0, j = 0;
    float rij = 0.0f;
    ListReader reader(line);
    const bool read = reader.next_int(i) == ReadStatus::kOk &&
                      reader.next_int(j) == ReadStatus::kOk &&
                      reader.next_real(rij) == ReadStatus::kOk;
    if (!read || i < 1 || i > ntypes || j < 1 || j > ntypes) {
      write_free(con.out, "Error reading data. For example you should type: 1 2 1.624");
    } else if (i == j) {
      write_free(con.out, "i and j must not be equal");
    } else {
      r0.set(i, j, rij);
    }
  }
}

}  // namespace kz
