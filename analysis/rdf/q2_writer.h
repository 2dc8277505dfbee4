// The intermediate-file writer: one data block handed to the outside package's library.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "analysis/rdf/quarn_library.h"

namespace kz {

// One data block of the intermediate file: a function given at points, with errors,
// labels, a title, a time stamp, a history text, user values and the outside package's
// instrument values. Real is float for write_q2int_ng and double for write_q2int_ng_dp.
// The writer takes each text at its fixed length, padded with blanks or cut.
template <class Real>
struct Q2Block {
  std::string q2file;     // the destination file's name, 200 characters
  std::string filefield;  // the field "file", 80 characters
  std::string xlabel;     // 40 characters
  std::string ylabel;     // 40 characters
  std::string user_name;  // 20 characters
  std::string inst_name;  // 8 characters
  std::string title;      // 80 characters
  std::string time;       // 20 characters, as date_time_string makes it
  std::string history;    // 200 characters
  // nx x values, ntc y and e values and nut user values go to the library, never more
  // than a table holds.
  std::vector<Real> x, y, e, ut;
  // The outside package's instrument values, passed on unchanged.
  Real delta = 0, fi = 0, l1 = 0, l2 = 0, efixed = 0, twotheta = 0, run_duration = 0;
  int ntc = 0;       // number of channels: y and e values
  int nx = 0;        // number of x values (one more than ntc for bin edges)
  int nut = 0;       // number of user values
  int emode = 0;     // the outside package's, passed on unchanged
  int ispec_no = 0;  // spectrum number, sent as a 10-character text
  int irun_no = 0;   // run number, sent as a 10-character text
  int inew = 0;      // 1: the block starts a new file (status "new"); else it is added
  int debug = 0;     // 1: the block's texts and numbers are echoed on the console first
};

// Hands `block` to `lib`: the workspace h_block is assigned, its 24 fields transferred
// in their fixed order, the destination q2file selected, the block put (status "new"
// when inew is 1, else blanks) and the workspace released. debug 1 echoes the block on
// `out` first. Every call is made whatever the earlier ones returned; the result is
// true when each returned 0.
bool write_q2int_ng(std::ostream& out, QuarnLibrary& lib, const Q2Block<float>& block);

// The double-precision twin: the tables and the seven reals go out as "float64[]" and
// "float64"; everything else, its console echo included, is the same.
bool write_q2int_ng_dp(std::ostream& out, QuarnLibrary& lib, const Q2Block<double>& block);

}  // namespace kz
