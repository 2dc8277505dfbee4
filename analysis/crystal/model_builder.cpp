// The model crystal: (2L+1)^3 copies of the cell around a central origin cell.
#include "analysis/crystal/model_builder.h"

#include <cstddef>
#include <string>

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "analysis/capacities.h"
#include "analysis/dialogue/dialogue.h"

namespace kz {
namespace {

// A non-negative whole number of any size in decimal digits: the sizes of a model of
// many layers exceed every integer type (f^3 alone can need 96 bits), and they are
// printed before such a model is refused.
class Decimal {
 public:
  explicit Decimal(unsigned long long v) : digits_(std::to_string(v)) {}
  // Times k, for k below 2^40 (digit times k plus carry stays below 2^64).
  Decimal& operator*=(unsigned long long k) {
    unsigned long long carry = 0;
    for (std::size_t p = digits_.size(); p-- > 0;) {
      const unsigned long long product = static_cast<unsigned long long>(digits_[p] - '0') * k + carry;
      digits_[p] = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    if (carry != 0) digits_.insert(0, std::to_string(carry));
    trim();
    return *this;
  }
  // One less; the number must be at least 1.
  void decrement() {
    std::size_t p = digits_.size() - 1;
    while (digits_[p] == '0') digits_[p--] = '9';
    digits_[p] -= 1;
    trim();
  }
  bool above(unsigned long long limit) const {
    return digits_.size() > 19 || std::stoull(digits_) > limit;
  }
  // Iw, widened when the number needs more than w columns.
  std::string field(int w) const {
    const int n = static_cast<int>(digits_.size());
    return n >= w ? digits_ : std::string(static_cast<std::size_t>(w - n), ' ') + digits_;
  }

 private:
  void trim() {
    const std::size_t first = digits_.find_first_not_of('0');
    digits_ = first == std::string::npos ? "0" : digits_.substr(first);
  }
  std::string digits_;
};

// Prints the size of the model of `layers` layers and, when it holds more atoms than
// the model can, the message; returns whether it is too large.
bool report_model_size(Console& con, int natoms, int layers) {
  const unsigned long long f = 2ULL * static_cast<unsigned long long>(layers) + 1;
  Decimal model_atoms(static_cast<unsigned long long>(natoms));
  model_atoms *= f;
  model_atoms *= f;
  model_atoms *= f;
  // (model atoms - 1) x natoms, which is 0 for an empty cell.
  Decimal pairs(0);
  if (natoms > 0) {
    pairs = model_atoms;
    pairs.decrement();
    pairs *= static_cast<unsigned long long>(natoms);
  }
  con.out << " Number of atoms in model =" << model_atoms.field(10) << "\n";
  con.out << " Calculated number of pairs =" << pairs.field(14) << "\n";
  // An empty cell makes no atoms, but its cells are still counted out and numbered.
  Decimal cells(f);
  cells *= f;
  cells *= f;
  const unsigned long long limit = kMaxModelAtoms;
  if (!model_atoms.above(limit) && !cells.above(limit)) return false;
  write_free(con.out);
  write_free(con.out, "** The requested number of layers results in too many");
  write_free(con.out, "** atoms for the program. The maximum allowed number of");
  pr_int(con.out, "** atoms in the model is ", kMaxModelAtoms);
  write_free(con.out);
  return true;
}

// Asks for the number of layers of a crystal until its model fits. Each time prints
// the distance limits and the model's size.
int ask_layers(Console& con, int natoms, const UnitCell& cell) {
  for (;;) {
    con.out << " Maximum possible r is number of layers+1 times " << fmt_g(cell.dmax, 13, 6)
            << "\n";
    con.out << " Maximum reliable r per layer = " << fmt_g(cell.dmin, 13, 6) << "\n";
    int layers = -1;
    // A negative number of layers would make a model without cells: the question again.
    do {
      con.out << " Give number of layers > ";
      layers = -1;
      read_console_int(con, layers);
    } while (layers < 0);

    con.out << reliable_r_text(layers, cell.dmin) << "\n";
    const float next_layer = static_cast<float>(static_cast<long long>(layers) + 1);
    con.out << " Maximum possible r = " << fmt_g(next_layer * cell.dmax, 13, 6) << "\n";
    if (!report_model_size(con, natoms, layers)) return layers;
  }
}

// The f x f x f copies of the cell in t, u, v order (v innermost), each shifted by
// (t-1)A + (u-1)B + (v-1)C.
void fill_model(const StructureFile& file, const DerivedCell& cell, ModelAtoms& model) {
  const auto& vectors = cell.unit_cell.vectors;
  const int f = model.f();
  // The accepted model holds at most kMaxModelAtoms atoms, so this fits.
  const std::size_t count = file.cell_atoms.size() * static_cast<std::size_t>(model.cells());
  model.pos.clear();
  model.type.clear();
  model.pos.reserve(count);
  model.type.reserve(count);
  for (int t = 1; t <= f; ++t) {
    for (int u = 1; u <= f; ++u) {
      for (int v = 1; v <= f; ++v) {
        Vec3 shift{};
        for (int k = 0; k < 3; ++k)
          shift[k] = static_cast<float>(t - 1) * vectors[0][k] +
                     static_cast<float>(u - 1) * vectors[1][k] +
                     static_cast<float>(v - 1) * vectors[2][k];
        for (std::size_t i = 0; i < file.cell_atoms.size(); ++i) {
          const Vec3& cart = cell.positions[i].cart;
          model.pos.push_back({cart[0] + shift[0], cart[1] + shift[1], cart[2] + shift[2]});
          model.type.push_back(file.cell_atoms[i].type);
        }
      }
    }
  }
}

}  // namespace

std::string reliable_r_text(int layers, float dmin) {
  return " Maximum reliable r = " + fmt_g(static_cast<float>(layers) * dmin, 13, 6);
}

ModelAtoms build_model(Console& con, const StructureFile& file, const DerivedCell& cell) {
  ModelAtoms model;
  if (file.is_crystal()) {
    model.layers = ask_layers(con, file.natoms(), cell.unit_cell);
  } else {
    model.layers = 0;
    report_model_size(con, file.natoms(), 0);
  }
  fill_model(file, cell, model);
  pr_int(con.out, "Origin cell index = ", model.origin_cell());
  return model;
}

}  // namespace kz
