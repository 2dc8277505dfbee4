// File existence checks, new output files and the ordering-list directory lookup.
#include "Model/file_utils.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Model/fixed_text.h"
#include "Model/free_format.h"
#include "Model/labelled_print.h"
#include "Model/run_stop.h"
#include "Model/text_utils.h"

namespace kz {

namespace fs = std::filesystem;

namespace {

// Length of the field a reply to "Give file name or return to stop" is read into.
constexpr std::size_t kReplyField = 80;
// Length of the text that receives the value of G_F.
constexpr std::size_t kPrefixField = 80;

// check_file's line for a name under which no file exists.
const char kNoPreExistingVersion[] = "No pre-existing version of file exists";

// A file that can be opened as a text file: present and not a directory.
bool file_exists(const std::string& name) {
  if (name.empty() || !nameable(name)) return false;
  std::error_code ec;
  const fs::file_status st = fs::status(name, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

// Whether nothing (no file, directory or link) exists under `name`.
bool free_name(const std::string& name) {
  std::error_code ec;
  return !fs::exists(fs::symlink_status(name, ec));
}

// Every number of a numbered file is taken: the run cannot go on.
[[noreturn]] void no_free_number(Console& con, const std::string& stem) {
  write_free(con.out, "** ERROR: no free file number for ", stem);
  pr_int(con.out, "** Every number is taken up to ", kLastFileNumber);
  throw ProgramStop{kExitError};
}

// The end of an open: the nine-line report of a failure, or the full name of the new
// file when `iout` is on.
int report_open(Console& con, const std::string& name, int err, int unit, int record_length,
                int il, int ia, int iout) {
  if (err != 0) {
    report_open_failure(con, name, err, unit, record_length, il, ia, iout);
    return 1;
  }
  if (iout != 0) write_free(con.out, "New file: ", trim_right(full_path_name(trim_right(name))));
  return 0;
}

}  // namespace

std::string full_path_name(const std::string& name) {
  if (name.empty()) return std::string();
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(name), ec);
  if (ec) p = fs::path(name);
  return p.lexically_normal().string();
}

int check_file(Console& con, std::string& name, std::string& full, int iopt, int print) {
  int status = 0;
  if (iopt < 0 || iopt > 3) {
    status = 10;
    if (print != 0) pr_int(con.out, "Unexpected option in check_file: iopt = ", iopt);
  }
  for (;;) {
    // The name is used without its trailing blanks; it is read before `full` is stored,
    // since the caller may pass one variable for both. The failure line shows the name
    // as passed, not the full name that may have replaced it.
    const std::string passed = name;
    const std::string bare = trim_right(passed);
    const bool found = file_exists(bare);
    full = full_path_name(bare);

    if (found) {
      status += 1;
      if (print != 0) con.out << " File found : " << full.substr(0, len_string(full)) << "\n";
      return status;
    }
    status += 2;
    if (iopt == 3) {
      if (print != 0) write_free(con.out, kNoPreExistingVersion);
      return status;
    }
    if (print != 0) {
      con.out << " Failure locating file " << passed.substr(0, len_string(passed)) << "\n";
    }
    if (iopt == 0) throw ProgramStop{kExitError};
    if (iopt != 1 || print == 0) return status;

    con.out << " Give file name or return to stop > ";
    std::string reply;
    int typed = 0;
    read_reply(con, reply, typed, kReplyField);
    name = fixed(reply, kReplyField);
    if (trim_right(name).empty()) throw ProgramStop{kExitError};
    status -= 2;
  }
}

int open_new_file(Console& con, const std::string& name, OutputFile& file, int unit,
                  int record_length, int il, int ia, int iout) {
  std::string probe = name;
  std::string full;
  check_file(con, probe, full, 3, iout);

  // Records are written as lines of any length, with or without a record length or
  // "list" carriage control, so neither changes how the file is opened.
  return report_open(con, name, file.replace(trim_right(name)), unit, record_length, il, ia,
                     iout);
}

int open_numbered_file(Console& con, const std::string& stem, int first, OutputFile& file,
                       std::string& name, int unit, int record_length, int il, int ia,
                       int iout, const std::function<void(const std::string&)>& announce) {
  int n = std::max(first, 1);
  // A stem holding a NUL byte names no file; its start fails with the report below.
  while (nameable(stem) && !free_name(stem + std::to_string(n))) {
    if (++n > kLastFileNumber) no_free_number(con, stem);
  }
  name = stem + std::to_string(n);
  const int err = file.create_numbered(stem, n);
  announce(name);
  // Only a name under which nothing exists is ever taken.
  if (iout != 0) write_free(con.out, kNoPreExistingVersion);
  return report_open(con, name, err, unit, record_length, il, ia, iout);
}

bool close_new_file(Console& con, OutputFile& file, const std::string& name) {
  if (!file.is_open()) return false;
  const int err = file.commit();
  if (err == 0) return true;
  report_not_written(con, trim_right(name), std::strerror(err));
  return false;
}

bool close_numbered_file(Console& con, OutputFile& file, std::string& name) {
  if (!close_new_file(con, file, name)) return false;
  name = file.target();
  return true;
}

void report_open_failure(Console& con, const std::string& name, int iostat, int unit,
                         int record_length, int il, int ia, int iout) {
  constexpr int kErrorNumber = 1;  // open_new_file's error flag after a failure
  ++con.failed_outputs;
  write_free(con.out, "** Error in open_new_file **");
  pr_int(con.out, "I/O status (errno value, see errno(3)) = ", iostat);
  write_free(con.out, "File = ", name.substr(0, len_string(name)));
  pr_int(con.out, "Unit number = ", unit);
  pr_int(con.out, "Record length = ", record_length);
  pr_int(con.out, "Error number = ", kErrorNumber);
  pr_int(con.out, "il = ", il);
  pr_int(con.out, "ia = ", ia);
  pr_int(con.out, "iout = ", iout);
}

void report_not_written(Console& con, const std::string& name, const std::string& reason) {
  ++con.failed_outputs;
  write_free(con.out, "** ERROR: file " + name + " was not written: " + reason);
}

int first_free_number(Console& con, const std::string& stem) {
  for (int n = 1; n <= kLastFileNumber; ++n) {
    const std::string name = stem + std::to_string(n);
    // A stem holding a NUL byte names no file: the system would look up only the part
    // before the NUL, which may exist and would take every number.
    if (!nameable(name) || free_name(name)) return n;
  }
  no_free_number(con, stem);
}

void setg_f(std::string& prefix, int& length) {
  const char* value = std::getenv("G_F");
  prefix = fixed(value != nullptr ? std::string(value) : std::string(), kPrefixField);
  // One less than the position of the first two adjacent blanks; -1 when the text
  // holds no such pair (a value of 79 characters or more).
  const std::size_t pair = prefix.find("  ");
  length = pair == std::string::npos ? -1 : static_cast<int>(pair);
}

}  // namespace kz
