// The intermediate-file writer: one data block handed to the outside package's library.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "analysis/quarn_library.h"

namespace kz {

// Hands one block to `lib`: the workspace h_block is assigned, its 24 fields transferred
// in their fixed order, the destination q2file selected, the block put (status "new"
// when inew is 1, else blanks) and the workspace released. The texts are taken at their
// fixed lengths (q2file 200, filefield 80, xlabel and ylabel 40, user_name 20,
// inst_name 8, title 80, time 20, history 200), padded or cut. nx x values, ntc y and e
// values and nut user values are transferred, never more than a table holds. debug 1
// echoes the arguments on `out` first. The last argument is never read. Every call is
// made whatever the earlier ones returned; the result is true when each returned 0.
bool write_q2int_ng(std::ostream& out, QuarnLibrary& lib, const std::string& q2file,
                    const std::string& filefield, const std::string& xlabel,
                    const std::string& ylabel, const std::string& user_name,
                    const std::string& inst_name, const std::string& title,
                    const std::string& time, const std::string& history,
                    const std::vector<float>& x, const std::vector<float>& y,
                    const std::vector<float>& e, const std::vector<float>& ut, float delta,
                    float fi, float l1, float l2, float efixed, float twotheta,
                    float run_duration, int ntc, int nx, int nut, int emode, int ispec_no,
                    int irun_no, int inew, int debug, int unused);

// The double-precision twin: the tables and the seven reals are double and go out as
// "float64[]" and "float64"; everything else, its console echo included, is the same.
bool write_q2int_ng_dp(std::ostream& out, QuarnLibrary& lib, const std::string& q2file,
                       const std::string& filefield, const std::string& xlabel,
                       const std::string& ylabel, const std::string& user_name,
                       const std::string& inst_name, const std::string& title,
                       const std::string& time, const std::string& history,
                       const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& e, const std::vector<double>& ut,
                       double delta, double fi, double l1, double l2, double efixed,
                       double twotheta, double run_duration, int ntc, int nx, int nut,
                       int emode, int ispec_no, int irun_no, int inew, int debug, int unused);

}  // namespace kz
