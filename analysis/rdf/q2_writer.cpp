// The intermediate-file writer: one data block handed to the outside package's library.
#include "analysis/rdf/q2_writer.h"

#include <algorithm>

#include "Model/fixed_text.h"
#include "Model/fortran_format.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"

namespace kz {
namespace {

constexpr int kNumberText = 10;  // spec_no and run_no are texts of 10 characters

// The names of the library's text arguments, each passed with its length.
struct Name {
  const char* text;
  int length;
};
template <std::size_t N>
constexpr Name name(const char (&text)[N]) {
  return Name{text, static_cast<int>(N - 1)};
}

// The integer written from column 1 in its own width, then blanks, in 10 characters; a
// number wider than 10 characters (a negative one of ten digits) is written as
// asterisks, as a field too narrow for its value is.
std::string number_text(int n) {
  const int width = len_int(n);
  if (width > kNumberText) return fixed(fmt_i(n, kNumberText), kNumberText);
  return fixed(fmt_i(n, width), kNumberText);
}

// The type texts of the real fields: single or double precision.
template <class Real>
struct RealTypes;
template <>
struct RealTypes<float> {
  static constexpr Name kScalar = name("float32");
  static constexpr Name kTable = name("float32[]");
};
template <>
struct RealTypes<double> {
  static constexpr Name kScalar = name("float64");
  static constexpr Name kTable = name("float64[]");
};

template <class Real>
bool write_block(std::ostream& out, QuarnLibrary& lib, const Q2Block<Real>& block) {
  // The writer's own fields, each at its fixed length.
  const std::string q2file = fixed(block.q2file, 200);
  const std::string filefield = fixed(block.filefield, 80);
  const std::string xlabel = fixed(block.xlabel, 40);
  const std::string ylabel = fixed(block.ylabel, 40);
  const std::string user_name = fixed(block.user_name, 20);
  const std::string inst_name = fixed(block.inst_name, 8);
  const std::string title = fixed(block.title, 80);
  const std::string time = fixed(block.time, 20);
  const std::string history = fixed(block.history, 200);

  const bool debug = block.debug == 1;
  if (debug) {
    write_free(out, "**write_q2int_ng**");
    write_free(out, "q2file = ", trim_right(q2file));
    write_free(out, "filefield = ", trim_right(filefield));
    write_free(out, "xlabel = ", xlabel);
    write_free(out, "ylabel = ", ylabel);
    write_free(out, "user_name,inst_name = ", user_name, inst_name);
    write_free(out, "title = ", trim_right(title));
    write_free(out, "time = ", time);
    write_free(out, "history = ", trim_right(history));
  }
  const std::string spec_no = number_text(block.ispec_no);
  const std::string run_no = number_text(block.irun_no);
  if (debug) {
    pr_int(out, "ispec_no = ", block.ispec_no);
    pr_int(out, "irun_no = ", block.irun_no);
    write_free(out, "**write_q2int_ng** (1)");
    write_free(out, "**write_q2int_ng** (2)");
    write_free(out, "**write_q2int_ng** (3)");
  }

  constexpr Name kHandle = name("h_block");
  constexpr Name kInto = name("<--");
  constexpr Name kString = name("string");
  constexpr Name kInt = name("int32");
  constexpr Name kReal = RealTypes<Real>::kScalar;
  constexpr Name kTable = RealTypes<Real>::kTable;
  const int scalar = 0;  // dimensions and size of one number
  const int one = 1;     // dimensions of a text or a table
  bool all_done = true;  // every call of the library returned 0
  const auto check = [&](int result) { all_done = result == 0 && all_done; };
  const auto send = [&](Name field, Name type, const void* value, const int& ndims,
                        const int& size) {
    check(lib.transfer(field.text, field.length, kInto.text, kInto.length, type.text,
                       type.length, value, ndims, size));
  };
  // A text goes with its length as the size.
  const auto send_text = [&](Name field, const std::string& text) {
    const int length = static_cast<int>(text.size());
    send(field, kString, text.data(), one, length);
  };
  // A table goes with its count, never more than it holds.
  const auto send_table = [&](Name field, const std::vector<Real>& table, int count) {
    const int size = std::min(count, static_cast<int>(table.size()));
    send(field, kTable, table.data(), one, size);
  };

  constexpr Name kFields = name("fields()");
  check(lib.assign_handle(kHandle.text, kHandle.length, kFields.text, kFields.length));
  send_text(name("h_block.file"), filefield);
  send(name("h_block.ntc"), kInt, &block.ntc, scalar, scalar);
  send_table(name("h_block.x"), block.x, block.nx);
  send_table(name("h_block.y"), block.y, block.ntc);
  send_table(name("h_block.e"), block.e, block.ntc);
  send_text(name("h_block.xlabel"), xlabel);
  send_text(name("h_block.ylabel"), ylabel);
  send_text(name("h_block.spec_no"), spec_no);
  send(name("h_block.delta"), kReal, &block.delta, scalar, scalar);
  send_text(name("h_block.user_name"), user_name);
  send(name("h_block.nut"), kInt, &block.nut, scalar, scalar);
  send_table(name("h_block.ut"), block.ut, block.nut);
  send_text(name("h_block.run_no"), run_no);
  send(name("h_block.emode"), kInt, &block.emode, scalar, scalar);
  send(name("h_block.fi"), kReal, &block.fi, scalar, scalar);
  send(name("h_block.l1"), kReal, &block.l1, scalar, scalar);
  send(name("h_block.l2"), kReal, &block.l2, scalar, scalar);
  send(name("h_block.efixed"), kReal, &block.efixed, scalar, scalar);
  send(name("h_block.twotheta"), kReal, &block.twotheta, scalar, scalar);
  send(name("h_block.run_duration"), kReal, &block.run_duration, scalar, scalar);
  send_text(name("h_block.inst_name"), inst_name);
  send_text(name("h_block.title"), title);
  send_text(name("h_block.time"), time);
  send_text(name("h_block.history"), history);

  constexpr Name kQ2 = name("Q2");
  const int file_length = static_cast<int>(q2file.size());
  check(lib.select_destination(q2file.data(), file_length, kQ2.text, kQ2.length));

  const std::string status = block.inew == 1 ? "new" : "   ";
  const int status_length = static_cast<int>(status.size());
  constexpr Name kData = name("data");
  constexpr Name kDescription = name("Data points");
  const int flag = 0;
  check(lib.put(kHandle.text, kHandle.length, kData.text, kData.length, flag, status.data(),
                status_length, kDescription.text, kDescription.length));
  check(lib.release_handle(kHandle.text, kHandle.length));
  return all_done;
}

}  // namespace

bool write_q2int_ng(std::ostream& out, QuarnLibrary& lib, const Q2Block<float>& block) {
  return write_block(out, lib, block);
}

bool write_q2int_ng_dp(std::ostream& out, QuarnLibrary& lib, const Q2Block<double>& block) {
  return write_block(out, lib, block);
}

}  // namespace kz
