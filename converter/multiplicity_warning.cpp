// The warning given when an atom's number of positions differs from its multiplicity.
#include "converter/multiplicity_warning.h"

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"

namespace kz {

void multiplicity_atom_line(std::ostream& out, const std::string& element, int serial,
                            const std::string& wyckoff) {
  out << " Atom is : " << trim_right(element) << fmt_i0(serial) << fmt_x(1)
      << fmt_a(fixed(wyckoff, 4), 4) << "\n";
}

void multiplicity_warning(std::ostream& out, bool& error_flag, int expected, int npos,
                          const std::string& element, int serial, const std::string& wyckoff,
                          float x, float y, float z, int nd) {
  error_flag = true;
  write_free(out, "** WARNING **");
  pr_int(out, "Expected number of positions = ", expected);
  pr_int(out, "Number of positions calculated for atom = ", npos);
  write_free(out, "It is probable that the wrong setting has been used");
  write_free(out, "Axis swapping may need to be implemented for this space group");
  multiplicity_atom_line(out, element, serial, wyckoff);
  // Starts in column 1: no leading blank.
  const int w = nd + 3;
  out << "Coordinates are: " << fmt_f(x, w, nd) << fmt_f(y, w, nd) << fmt_f(z, w, nd) << "\n";
}

}  // namespace kz
