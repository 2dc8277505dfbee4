// The program banner and labelled printing of integers and reals.
#include "Model/labelled_print.h"

#include <algorithm>
#include <cmath>

#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/run_stop.h"

namespace kz {

namespace {

// The widest banner, frame included, in characters.
constexpr int kMaxBannerWidth = 80;

// One frame character: its text (UTF-8 for the box-drawing set) counts as one column.
struct Frame {
  std::string top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

void prog_header(Console& con, const std::string& name, const std::string& description,
                 const std::string& author, const std::string& date, int mode,
                 std::ostream* channel) {
  Frame frame{"*", "*", "*", "*", "*", "*"};
  if (mode == 1) {
    // Single-line box drawing: U+250C, U+2510, U+2514, U+2518, U+2500, U+2502.
    frame = Frame{"\u250C", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502"};
  } else if (mode != 0) {
    write_free(con.out, "prog_header: Warning, unrecognised mode = ", mode);
  }

  const int a = static_cast<int>(name.size() + description.size()) + 3;
  const int b = static_cast<int>(author.size() + date.size());
  const int w = std::max(a, b);
  if (w + 4 > kMaxBannerWidth) {
    write_free(con.out, "**ERROR in prog_header : line is too long");
    throw ProgramStop{kExitError};
  }
  const std::string fill2(b > a ? b - a : 0, ' ');
  const std::string fill3(a > b ? a - b : 0, ' ');

  // Each framed line is one text item, so a banner of the full 80 columns stays on one
  // record after the free-format leading blank instead of being wrapped.
  std::ostream& out = channel != nullptr ? *channel : con.out;
  const std::string edge = repeat(frame.horizontal, w + 2);
  write_free(out, frame.top_left + edge + frame.top_right);
  write_free(out, frame.vertical + " " + name + " : " + description + fill2 + " " +
                      frame.vertical);
  write_free(out, frame.vertical + " " + author + fill3 + date + " " + frame.vertical);
  write_free(out, frame.bottom_left + edge + frame.bottom_right);
  write_free(out);
}

void pr_int(std::ostream& out, const std::string& label, int n) {
  out << " " << label << fmt_i0(n) << "\n";
}

void pr_int_2(std::ostream& out, const std::string& label1, int n1, const std::string& label2,
              int n2) {
  out << " " << label1 << fmt_i0(n1) << label2 << fmt_i0(n2) << "\n";
}

void pr_par(std::ostream& out, const std::string& label, float x) {
  out << " " << label << fmt_g(x, 14, 7) << "\n";
}

int len_int(int n) {
  // Widened first so that the most negative 4-byte integer has a magnitude.
  long long v = n;
  int columns = 1;
  if (v < 0) {
    ++columns;
    v = -v;
  }
  while (v >= 10) {
    v /= 10;
    ++columns;
  }
  return columns;
}

int ndig(std::ostream& out, float x) {
  // The largest magnitude that F11.7 shows with three integer places.
  const float limit = 999.9999f;
  const float ax = std::fabs(x);
  // A NaN fails the comparison too and takes the error path.
  if (!(ax <= limit)) {
    write_free(out, "ERROR in function ndig");
    pr_par(out, "x=", x);
    return 0;
  }
  // F11.7: three integer places, the point, decimals in columns 5 to 11.
  const std::string text = fmt_f(ax, 11, 7);
  for (int d = 7; d >= 1; --d) {
    if (text[3 + d] != '0') return d;
  }
  return 1;
}

}  // namespace kz
