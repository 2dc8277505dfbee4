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

// The writer's own texts, each at its fixed length.
struct BlockTexts {
  std::string q2file, filefield, xlabel, ylabel, user_name, inst_name, title, time, history;
  std::string spec_no, run_no;  // the two numbers as texts of 10 characters
};

template <class Real>
BlockTexts block_texts(const Q2Block<Real>& block) {
  BlockTexts t;
  t.q2file = fixed(block.q2file, 200);
  t.filefield = fixed(block.filefield, 80);
  t.xlabel = fixed(block.xlabel, 40);
  t.ylabel = fixed(block.ylabel, 40);
  t.user_name = fixed(block.user_name, 20);
  t.inst_name = fixed(block.inst_name, 8);
  t.title = fixed(block.title, 80);
  t.time = fixed(block.time, 20);
  t.history = fixed(block.history, 200);
  t.spec_no = number_text(block.ispec_no);
  t.run_no = number_text(block.irun_no);
  return t;
}

// The block's texts and numbers on the console, 14 lines, before anything is sent.
template <class Real>
void echo_block(std::ostream& out, const Q2Block<Real>& block, const BlockTexts& t) {
  write_free(out, "**write_q2int_ng**");
  write_free(out, "q2file = ", trim_right(t.q2file));
  write_free(out, "filefield = ", trim_right(t.filefield));
  write_free(out, "xlabel = ", t.xlabel);
  write_free(out, "ylabel = ", t.ylabel);
  write_free(out, "user_name,inst_name = ", t.user_name, t.inst_name);
  write_free(out, "title = ", trim_right(t.title));
  write_free(out, "time = ", t.time);
  write_free(out, "history = ", trim_right(t.history));
  pr_int(out, "ispec_no = ", block.ispec_no);
  pr_int(out, "irun_no = ", block.irun_no);
  write_free(out, "**write_q2int_ng** (1)");
  write_free(out, "**write_q2int_ng** (2)");
  write_free(out, "**write_q2int_ng** (3)");
}

constexpr Name kHandle = name("h_block");

// Transfers the block's 24 fields into the workspace kHandle in their fixed order; every
// transfer is made whatever the earlier ones returned. True when each returned 0.
template <class Real>
bool transfer_fields(QuarnLibrary& lib, const Q2Block<Real>& block, const BlockTexts& t) {
  constexpr Name kInto = name("<--");
  constexpr Name kString = name("string");
  constexpr Name kInt = name("int32");
  constexpr Name kReal = RealTypes<Real>::kScalar;
  constexpr Name kTable = RealTypes<Real>::kTable;
  const int scalar = 0;  // dimensions and size of one number
  const int one = 1;     // dimensions of a text or a table
  bool all_done = true;
  const auto send = [&](Name field, Name type, const void* value, const int& ndims,
                        const int& size) {
    all_done = lib.transfer(field.text, field.length, kInto.text, kInto.length, type.text,
                            type.length, value, ndims, size) == 0 &&
               all_done;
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

  send_text(name("h_block.file"), t.filefield);
  send(name("h_block.ntc"), kInt, &block.ntc, scalar, scalar);
  send_table(name("h_block.x"), block.x, block.nx);
  send_table(name("h_block.y"), block.y, block.ntc);
  send_table(name("h_block.e"), block.e, block.ntc);
  send_text(name("h_block.xlabel"), t.xlabel);
  send_text(name("h_block.ylabel"), t.ylabel);
  send_text(name("h_block.spec_no"), t.spec_no);
  send(name("h_block.delta"), kReal, &block.delta, scalar, scalar);
  send_text(name("h_block.user_name"), t.user_name);
  send(name("h_block.nut"), kInt, &block.nut, scalar, scalar);
  send_table(name("h_block.ut"), block.ut, block.nut);
  send_text(name("h_block.run_no"), t.run_no);
  send(name("h_block.emode"), kInt, &block.emode, scalar, scalar);
  send(name("h_block.fi"), kReal, &block.fi, scalar, scalar);
  send(name("h_block.l1"), kReal, &block.l1, scalar, scalar);
  send(name("h_block.l2"), kReal, &block.l2, scalar, scalar);
  send(name("h_block.efixed"), kReal, &block.efixed, scalar, scalar);
  send(name("h_block.twotheta"), kReal, &block.twotheta, scalar, scalar);
  send(name("h_block.run_duration"), kReal, &block.run_duration, scalar, scalar);
  send_text(name("h_block.inst_name"), t.inst_name);
  send_text(name("h_block.title"), t.title);
  send_text(name("h_block.time"), t.time);
  send_text(name("h_block.history"), t.history);
  return all_done;
}

// The workspace assigned, filled, put into the destination and released.
template <class Real>
bool write_block(std::ostream& out, QuarnLibrary& lib, const Q2Block<Real>& block) {
  const BlockTexts t = block_texts(block);
  if (block.debug == 1) echo_block(out, block, t);

  bool all_done = true;  // every call of the library returned 0
  const auto check = [&](int result) { all_done = result == 0 && all_done; };
  constexpr Name kFields = name("fields()");
  check(lib.assign_handle(kHandle.text, kHandle.length, kFields.text, kFields.length));
  all_done = transfer_fields(lib, block, t) && all_done;

  constexpr Name kQ2 = name("Q2");
  const int file_length = static_cast<int>(t.q2file.size());
  check(lib.select_destination(t.q2file.data(), file_length, kQ2.text, kQ2.length));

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
