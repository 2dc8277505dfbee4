// Symmetry expansion of one atom: wrapping, axis swaps, centring blocks, duplicate removal.
#include "converter/expansion.h"

#include <cmath>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/run_stop.h"
#include "converter/general_positions.h"
#include "converter/position_decimals.h"

namespace kz {

float reg1(float v) {
  // Refused by the readers; here only so that no input can keep the loop below going.
  if (!std::isfinite(v)) return 0.0f;
  if (v < 0.0f) {
    // Adding 1.0 while the value is negative is exact down to the last step, which
    // takes a value in (-1, 0) to [0, 1] with one rounding (-1e-9 gives 1.0). So the
    // exact negative fractional part plus one rounded addition gives the same result
    // in bounded time; below -2^23 every float is an integer and gives 0.
    const float frac = v - std::trunc(v);  // exact, in (-1, 0]
    v = frac < 0.0f ? frac + 1.0f : 0.0f;
  }
  v = v - std::trunc(v);  // 1.0 becomes 0.0
  return v + 0.0f;        // -0.0 becomes 0.0, so that no coordinate prints as -0.0000
}

void reg(float& x, float& y, float& z) {
  x = reg1(x);
  y = reg1(y);
  z = reg1(z);
}

void swap_axes(std::ostream& out, int code, int mode, float& p, float& q, float& r) {
  if (code == 1) return;
  const float p0 = p, q0 = q, r0 = r;
  switch (code) {
    case 2: p = q0; q = p0; r = r0; break;
    case 3: p = q0; q = r0; r = p0; break;
    case 4: p = -r0; q = q0; r = p0; break;
    case 5: p = r0; q = p0; r = q0; break;
    case 6: p = p0; q = r0; r = q0; break;
    // Code 4 made isometric for a monoclinic cell: a and c trade places, b turns round,
    // so the angle between the new a and c stays beta.
    case 7: p = r0; q = -q0; r = p0; break;
    default: write_free(out, "** ERROR: only settings 1 to 6 are possible"); break;
  }
  if (mode == 0) {
    reg(p, q, r);
  } else {
    p = std::fabs(p);
    q = std::fabs(q);
    r = std::fabs(r);
  }
}

namespace {
// The coordinate difference modulo 1, as the duplicate test measures it.
inline float mod1_difference(float a, float b, float tolerance) {
  float d = std::fabs(a - b);
  if (1.0f - d < tolerance) d = std::fabs(d - 1.0f);
  return d;
}

// The atom's own entry and temporary position 1 receive (x, y, z).
void pos1(AtomEntry& own, TempPositions& temp, float x, float y, float z) {
  own.x = x;
  own.y = y;
  own.z = z;
  temp[0] = {x, y, z};
}
}  // namespace

bool addit(std::vector<AtomEntry>& atom_list, std::size_t first, float x, float y, float z,
           float tolerance, const std::string& element, float weight) {
  for (std::size_t k = first; k < atom_list.size(); ++k) {
    const AtomEntry& e = atom_list[k];
    if (mod1_difference(x, e.x, tolerance) < tolerance &&
        mod1_difference(y, e.y, tolerance) < tolerance &&
        mod1_difference(z, e.z, tolerance) < tolerance)
      return false;
  }
  AtomEntry e;
  e.x = x;
  e.y = y;
  e.z = z;
  e.element = element;
  e.weight = weight;
  atom_list.push_back(e);
  return true;
}

void apply_general(float tx, float ty, float tz, TempPositions& temp, int ngen, int& ncoord) {
  const std::size_t need = static_cast<std::size_t>(ngen) * (ncoord + 1);
  if (temp.size() < need) temp.resize(need);
  for (int i = 0; i < ngen; ++i) {
    const std::array<float, 3>& b = temp[i];
    temp[static_cast<std::size_t>(ngen) * ncoord + i] = {b[0] + tx, b[1] + ty, b[2] + tz};
  }
  ++ncoord;
}

void set_ele(std::ostream& out, int natoms, int n, int max_at) {
  if (natoms + n <= max_at) return;
  write_free(out, "**ERROR in subroutine set_ele");
  write_free(out, "Array size exceeded");
  pr_int(out, "Array size max_at = ", max_at);
  pr_int(out, "Program attempted to access up to element number ", natoms + n);
  throw ProgramStop{kExitError};
}

std::string site_label(const std::string& element, int serial, const std::string& site) {
  std::string label = "(" + trim_right(element) + fmt_i0(serial);
  const std::string s = trim_right(site);
  if (!s.empty()) label += " " + s;
  label += ")";
  // A label longer than the field is cut, like any fixed-length text.
  return fixed(label, kLabelLength);
}

int do_atom(std::ostream& out, ConverterRun& run, float& x, float& y, float& z,
            const std::string& site, const std::string& element, float occupancy, int serial) {
  std::vector<AtomEntry>& list = run.atom_list;
  const std::size_t first = list.size();  // the atom's own entry
  const std::string symbol = fixed(element, 2);
  {
    AtomEntry own;
    own.element = symbol;
    own.weight = occupancy;
    own.label = site_label(element, serial, site);
    list.push_back(own);
  }
  TempPositions temp(1);
  pos1(list[first], temp, x, y, z);

  const GeneralPositionTable& table = general_position_table();
  bool group_known = false;
  const GpEntry* entry = find_gp_entry(table, run.sg_number, run.setting, &group_known);
  if (!group_known) {
    write_free(out, "** ERROR : Unprogrammed space group encountered **");
    pr_int(out, "Space group =", run.sg_number);
    throw ProgramStop{kExitError};
  }
  if (entry == nullptr) {
    write_free(out, "** ERROR : Unprogrammed setting requested **");
    pr_int(out, "Space group = ", run.sg_number);
    pr_int(out, "Requested setting = ", run.setting);
    throw ProgramStop{kExitError};
  }

  if (entry->axis_code != 0) {
    if (run.first_atom_done == 0) {
      write_free(out, "** NB axes have been swapped **");
      swap_axes(out, entry->axis_code, 1, run.cell.a, run.cell.b, run.cell.c);
    }
    swap_axes(out, entry->axis_code, 0, x, y, z);
    pos1(list[first], temp, x, y, z);
  }

  const GpEntry& positions = gp_positions_of(table, *entry);
  const int ngen = static_cast<int>(positions.base.size());
  const int n = gp_multiplicity(table, *entry);
  set_ele(out, static_cast<int>(list.size()), n, kMaxAt);

  temp.resize(static_cast<std::size_t>(n));
  const float v[3] = {x, y, z};
  for (int i = 1; i < ngen; ++i) {
    const GpTriplet& t = positions.base[i];
    temp[i] = {gp_evaluate(t[0], v), gp_evaluate(t[1], v), gp_evaluate(t[2], v)};
  }
  int ncoord = 1;
  for (const std::array<float, 3>& c : positions.centring_vectors)
    apply_general(c[0], c[1], c[2], temp, ngen, ncoord);

  for (int j = 1; j < n; ++j) {
    float px = temp[j][0], py = temp[j][1], pz = temp[j][2];
    reg(px, py, pz);
    addit(list, first, px, py, pz, run.dup_tolerance, symbol, occupancy);
  }
  raise_nd_for_positions(list, first, run.nd);
  run.first_atom_done = 1;
  return static_cast<int>(list.size() - first);
}

}  // namespace kz
