// The element table's rows (neutron data of H..Cm and deuterium) and the look-up by symbol.
#include "analysis/crystal/element_table.h"

#include <ostream>
#include <streambuf>

#include "Model/text_utils.h"

namespace kz {

// Provenance: the analysis program's own neutron table, every value as stored in it.
// Masses in amu, b_coh (bound coherent scattering length) in fm, sigma_scatt (total bound
// scattering cross section) and sigma_abs (absorption cross section) in barn. The values
// are kept as stored, not refreshed from other compilations: Fe's b_coh of 9.54 fm, Xe's
// sigma_scatt of 0 and the zero neutron columns of Po, At, Rn, Fr, Ac, Pu and Cm (no data
// in the table) are what the program has always used. Row 2 is deuterium (Z 1).
const ElementRow kElementTable[kElementRows] = {
    // symbol, Z, mass, b_coh, sigma_scatt, sigma_abs
    {"H ", 1, 1.0079f, -3.739f, 82.02f, 0.3326f},
    {"D ", 1, 2.016f, 6.671f, 7.64f, 0.00052f},
    {"He", 2, 4.0026f, 3.26f, 1.34f, 0.00747f},
    {"Li", 3, 6.941f, -1.9f, 1.37f, 70.5f},
    {"Be", 4, 9.01218f, 7.79f, 7.63f, 0.0076f},
    {"B ", 5, 10.81f, 5.3f, 5.24f, 767.0f},
    {"C ", 6, 12.011f, 6.646f, 5.551f, 0.0035f},
    {"N ", 7, 14.0067f, 9.36f, 11.51f, 1.9f},
    {"O ", 8, 15.9994f, 5.803f, 4.232f, 0.00019f},
    {"F ", 9, 18.998404f, 5.654f, 4.018f, 0.0096f},
    {"Ne", 10, 20.179f, 4.566f, 2.628f, 0.039f},
    {"Na", 11, 22.98977f, 3.58f, 3.285f, 0.53f},
    {"Mg", 12, 24.305f, 5.375f, 3.71f, 0.063f},
    {"Al", 13, 26.98154f, 3.449f, 1.503f, 0.231f},
    {"Si", 14, 28.0855f, 4.1534f, 2.171f, 0.171f},
    {"P ", 15, 30.97376f, 5.13f, 3.312f, 0.172f},
    {"S ", 16, 32.06f, 2.847f, 1.026f, 0.53f},
    {"Cl", 17, 35.453f, 9.577f, 16.8f, 33.5f},
    {"Ar", 18, 39.948f, 1.909f, 0.683f, 0.675f},
    {"K ", 19, 39.0983f, 3.67f, 1.96f, 2.1f},
    {"Ca", 20, 40.08f, 4.76f, 2.89f, 0.43f},
    {"Sc", 21, 44.9559f, 12.29f, 23.5f, 27.5f},
    {"Ti", 22, 47.9f, -3.438f, 4.35f, 6.09f},
    {"V ", 23, 50.9415f, -0.3824f, 5.1f, 5.08f},
    {"Cr", 24, 51.996f, 3.635f, 3.49f, 3.05f},
    {"Mn", 25, 54.938f, -3.73f, 2.15f, 13.3f},
    {"Fe", 26, 55.847f, 9.54f, 11.82f, 2.56f},
    {"Co", 27, 58.9332f, 2.78f, 5.8f, 37.18f},
    {"Ni", 28, 58.7f, 10.3f, 18.5f, 4.49f},
    {"Cu", 29, 63.546f, 7.718f, 8.03f, 3.78f},
    {"Zn", 30, 65.38f, 5.68f, 4.131f, 1.11f},
    {"Ga", 31, 69.72f, 7.288f, 6.83f, 2.75f},
    {"Ge", 32, 72.59f, 8.185f, 8.6f, 2.2f},
    {"As", 33, 74.9216f, 6.58f, 5.5f, 4.5f},
    {"Se", 34, 78.96f, 7.97f, 8.3f, 11.7f},
    {"Br", 35, 79.904f, 6.795f, 5.9f, 6.9f},
    {"Kr", 36, 83.8f, 7.81f, 7.68f, 25.0f},
    {"Rb", 37, 85.4678f, 7.09f, 6.8f, 0.38f},
    {"Sr", 38, 87.62f, 7.02f, 6.25f, 1.28f},
    {"Y ", 39, 88.9059f, 7.75f, 7.7f, 1.28f},
    {"Zr", 40, 91.22f, 7.16f, 6.46f, 0.185f},
    {"Nb", 41, 92.9064f, 7.054f, 6.255f, 1.15f},
    {"Mo", 42, 95.94f, 6.715f, 5.71f, 2.48f},
    {"Tc", 43, 97.0f, 6.8f, 6.3f, 20.0f},
    {"Ru", 44, 101.07f, 7.21f, 6.6f, 2.56f},
    {"Rh", 45, 102.9055f, 5.88f, 4.6f, 144.8f},
    {"Pd", 46, 106.4f, 5.91f, 4.48f, 6.9f},
    {"Ag", 47, 107.868f, 5.922f, 4.99f, 63.3f},
    {"Cd", 48, 112.41f, 5.1f, 5.7f, 2520.0f},
    {"In", 49, 114.82f, 4.065f, 2.62f, 193.8f},
    {"Sn", 50, 118.69f, 6.225f, 4.892f, 0.626f},
    {"Sb", 51, 121.75f, 5.57f, 3.9f, 4.91f},
    {"Te", 52, 127.6f, 5.8f, 4.32f, 4.7f},
    {"I ", 53, 126.9045f, 5.28f, 3.81f, 6.15f},
    {"Xe", 54, 131.3f, 4.92f, 0.0f, 23.9f},
    {"Cs", 55, 132.9054f, 5.42f, 3.9f, 29.0f},
    {"Ba", 56, 137.33f, 5.07f, 3.38f, 1.1f},
    {"La", 57, 138.9055f, 8.24f, 9.66f, 8.97f},
    {"Ce", 58, 140.12f, 4.84f, 2.94f, 0.63f},
    {"Pr", 59, 140.907f, 4.45f, 2.53f, 11.5f},
    {"Nd", 60, 144.24f, 7.69f, 16.6f, 50.5f},
    {"Pm", 61, 145.0f, 12.6f, 21.3f, 168.4f},
    {"Sm", 62, 150.4f, 0.8f, 39.0f, 5922.0f},
    {"Eu", 63, 151.96f, 7.22f, 9.2f, 4530.0f},
    {"Gd", 64, 157.25f, 6.5f, 180.0f, 49700.0f},
    {"Tb", 65, 158.9254f, 7.38f, 6.84f, 23.4f},
    {"Dy", 66, 162.5f, 16.9f, 90.3f, 994.0f},
    {"Ho", 67, 164.9304f, 8.01f, 8.42f, 64.7f},
    {"Er", 68, 167.26f, 8.16f, 9.2f, 159.0f},
    {"Tm", 69, 168.9342f, 7.07f, 6.38f, 100.0f},
    {"Yb", 70, 173.04f, 12.43f, 23.4f, 34.8f},
    {"Lu", 71, 174.967f, 7.21f, 7.2f, 74.0f},
    {"Hf", 72, 178.49f, 7.77f, 10.2f, 104.1f},
    {"Ta", 73, 180.9479f, 6.91f, 6.01f, 20.6f},
    {"W ", 74, 183.85f, 4.86f, 4.6f, 18.3f},
    {"Re", 75, 186.2f, 9.2f, 11.5f, 89.7f},
    {"Os", 76, 190.2f, 10.7f, 14.7f, 16.0f},
    {"Ir", 77, 192.22f, 10.6f, 14.0f, 425.0f},
    {"Pt", 78, 195.09f, 9.6f, 11.71f, 10.3f},
    {"Au", 79, 196.9665f, 7.63f, 7.75f, 98.65f},
    {"Hg", 80, 200.59f, 12.692f, 26.8f, 372.3f},
    {"Tl", 81, 204.37f, 8.776f, 9.89f, 3.43f},
    {"Pb", 82, 207.2f, 9.405f, 11.118f, 0.171f},
    {"Bi", 83, 208.9804f, 8.532f, 9.156f, 0.0338f},
    {"Po", 84, 209.0f, 0.0f, 0.0f, 0.0f},
    {"At", 85, 210.0f, 0.0f, 0.0f, 0.0f},
    {"Rn", 86, 222.0f, 0.0f, 0.0f, 0.0f},
    {"Fr", 87, 223.0f, 0.0f, 0.0f, 0.0f},
    {"Ra", 88, 226.0254f, 10.0f, 13.0f, 12.8f},
    {"Ac", 89, 227.028f, 0.0f, 0.0f, 0.0f},
    {"Th", 90, 232.0381f, 10.52f, 13.91f, 7.37f},
    {"Pa", 91, 231.0359f, 9.1f, 10.5f, 200.6f},
    {"U ", 92, 238.029f, 8.417f, 8.908f, 7.57f},
    {"Np", 93, 237.0482f, 10.55f, 14.5f, 175.9f},
    {"Pu", 94, 244.0f, 0.0f, 0.0f, 0.0f},
    {"Am", 95, 243.0f, 8.3f, 9.0f, 75.3f},
    {"Cm", 96, 247.0f, 0.0f, 0.0f, 0.0f},
};

namespace {

constexpr int kSymbolLength = 2;  // only the first two characters of a symbol are compared
constexpr int kMessageLength = 80;

// A stream that drops what is written to it: two 2-character texts never make the
// comparison write its unequal-length lines, but it needs a stream all the same.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
};

// The row whose symbol equals the first two characters of `symbol` (letter case
// ignored), or nullptr. A text shorter than two characters is padded with blanks, as a
// fixed-length text would be.
const ElementRow* find_row(const std::string& symbol) {
  std::string key = symbol.substr(0, kSymbolLength);
  key.resize(kSymbolLength, ' ');
  NullBuffer null_buffer;
  std::ostream discard(&null_buffer);
  for (const ElementRow& row : kElementTable) {
    if (case_blind_compare(discard, key, row.symbol) == 0) return &row;
  }
  return nullptr;
}

// The look-up for either precision: a double result is the stored float widened, which
// is exact (the single-precision value, not the decimal it was written from).
template <class Real>
ElementData<Real> lookup(const std::string& symbol) {
  ElementData<Real> data;
  const ElementRow* row = find_row(symbol);
  if (row == nullptr) {
    data.message = "Unrecognised element symbol";
    data.message.resize(kMessageLength, ' ');
    return data;
  }
  data.found = true;
  data.z = row->z;
  data.mass = static_cast<Real>(row->mass);
  data.b_coh = static_cast<Real>(row->b_coh);
  data.sigma_scatt = static_cast<Real>(row->sigma_scatt);
  data.sigma_abs = static_cast<Real>(row->sigma_abs);
  return data;
}

}  // namespace

ElementData<float> element_lookup(const std::string& symbol) { return lookup<float>(symbol); }

ElementData<double> element_lookup_dp(const std::string& symbol) {
  return lookup<double>(symbol);
}

}  // namespace kz
