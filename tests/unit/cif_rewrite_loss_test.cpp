// The CIF rewrite in place never loses the file: every step of the rewrite fails or the
// process dies there, and the original (or the complete new file) is what remains.
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Model/run_stop.h"
#include "converter/cif_fixup.h"
#include "scratch_dir.h"
#include "unprivileged_user.h"
#include "tests/unit/cif_records_of.h"
#include "tests/unit/scripted_console.h"

// Fault injection. The converter's file calls resolve to these definitions in the test
// program; each passes the call on unless the child process has armed a fault for it.
// A fault either makes the call fail with an errno or kills the process at that point
// (before the call, or after it for "rename+"). Only the staging file that the exclusive
// create made is affected, so the reading of the original is left alone.
namespace {

struct Fault {
  const char* call = nullptr;  // "create", "write", "fchmod", "fsync", "close", "rename"
  int error = 0;               // errno to fail with; 0: SIGKILL instead
  bool after = false;          // kill after the real call returned
  long partial = -1;           // write: bytes actually written before the failure
};

Fault g_fault;     // armed only in a forked child
int g_temp_fd = -1;

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool armed(const char* call) {
  return g_fault.call != nullptr && std::string(g_fault.call) == call;
}

// Fails the call (returns true with errno set) or kills the process before it.
bool strike_before() {
  if (g_fault.error == 0 && !g_fault.after) std::raise(SIGKILL);
  if (g_fault.error != 0) {
    errno = g_fault.error;
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

// The staging file is the one file opened with O_EXCL.
int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const bool staging = (flags & O_EXCL) != 0;
  if (staging && armed("create") && strike_before()) return -1;
  const int fd = next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
  if (staging) g_temp_fd = fd;
  return fd;
}

ssize_t write(int fd, const void* buf, size_t n) {
  auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd == g_temp_fd && armed("write")) {
    if (g_fault.partial >= 0) {
      const size_t part = std::min(n, static_cast<size_t>(g_fault.partial));
      if (part > 0) real(fd, buf, part);
      g_fault.partial = 0;  // the next call strikes
      if (part > 0) return static_cast<ssize_t>(part);
    }
    if (strike_before()) return -1;
  }
  return real(fd, buf, n);
}

int fchmod(int fd, mode_t mode) {
  if (fd == g_temp_fd && armed("fchmod") && strike_before()) return -1;
  return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fsync(int fd) {
  if (fd == g_temp_fd && armed("fsync") && strike_before()) return -1;
  return next<int (*)(int)>("fsync")(fd);
}

int close(int fd) {
  const bool hit = fd == g_temp_fd && armed("close");
  if (hit && g_fault.error == 0) std::raise(SIGKILL);
  const int r = next<int (*)(int)>("close")(fd);
  if (hit && strike_before()) return -1;  // the descriptor is gone either way
  return r;
}

int rename(const char* from, const char* to) {
  if (armed("rename") && strike_before()) return -1;
  const int r = next<int (*)(const char*, const char*)>("rename")(from, to);
  if (armed("rename") && g_fault.after) std::raise(SIGKILL);
  return r;
}

}  // extern "C"

namespace kz {
namespace {

// A file written with CR LF record ends. The rewrite is given its records as a reader
// that ends records at CR LF would deliver them, with bare line feeds inside, so that it
// replaces the file (with line-feed record ends).
const std::string kOriginal =
    "data_nacl\r\n_cell_length_a 5.64\n_cell_length_b 5.64\n_cell_length_c 5.64\r\n"
    "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\r\n"
    "_symmetry_Int_Tables_number 225\r\n"
    "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\r\n"
    "Na1 0 0 0\nCl1 0.5 0.5 0.5\r\n";

std::vector<std::string> split_at_crlf(const std::string& text) {
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    records.push_back(text.substr(start, end - start));
  return records;
}

// Runs the rewrite of p.cif in `dir` in a child process with `fault` armed (and, where
// set, a file-size limit or another user). The child's console must say `must_say` when
// it stops. Returns the child's wait status.
int rewrite_in_child(const ScratchDir& dir, const Fault& fault, long size_limit = -1,
                     uid_t as_user = 0, const std::string& must_say = "") {
  std::cout.flush();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (size_limit >= 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(size_limit);
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (as_user != 0 && ::setuid(as_user) != 0) std::_Exit(99);
    g_fault = fault;
    ScriptedConsole con;
    const std::vector<std::string> records = split_at_crlf(kOriginal);
    std::size_t maxlen = 0;
    for (const std::string& r : records) maxlen = std::max(maxlen, r.size());
    try {
      fix_up_records(con, dir.file("p.cif"), cif_records_of(records), static_cast<int>(maxlen), 0);
    } catch (const ProgramStop& stop) {
      // The stop must say why and that the file was kept.
      const std::string said = con.written();
      const bool told = said.find("the file is left unchanged") != std::string::npos &&
                        said.find(must_say) != std::string::npos;
      std::_Exit(told ? stop.status : 98);
    } catch (const RunTimeError&) {
      std::_Exit(kExitRunTime);
    }
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// The file as the reader leaves it after a rewrite that went through.
std::string rewritten() {
  ScratchDir dir;
  dir.write("p.cif", kOriginal);
  const int status = rewrite_in_child(dir, Fault{});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return dir.read("p.cif");
}

TEST(CifRewriteLoss, FailureAtEveryStepKeepsTheOriginal) {
  const std::string done = rewritten();
  ASSERT_NE(done, kOriginal);
  struct Row {
    const char* what;
    Fault fault;
  };
  const Row rows[] = {
      {"no staging file (disk full)", {"create", ENOSPC}},
      {"no staging file (no permission)", {"create", EACCES}},
      {"first write, disk full", {"write", ENOSPC}},
      {"write after 7 bytes, disk full", {"write", ENOSPC, false, 7}},
      {"write after 7 bytes, quota", {"write", EDQUOT, false, 7}},
      {"permissions", {"fchmod", EPERM}},
      {"flush to disk", {"fsync", EIO}},
      {"close (delayed write error)", {"close", ENOSPC}},
      {"rename", {"rename", EXDEV}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    dir.write("p.cif", kOriginal);
    const int status = rewrite_in_child(dir, row.fault);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitError);
    EXPECT_EQ(dir.read("p.cif"), kOriginal);
    EXPECT_EQ(dir.names(), std::set<std::string>{"p.cif"});  // no staging file left
  }
}

TEST(CifRewriteLoss, KilledAtEveryStepLeavesOneWholeFile) {
  const std::string done = rewritten();
  struct Row {
    const char* what;
    Fault fault;
    const std::string* expected;
  };
  const Row rows[] = {
      {"before creating the staging file", {"create", 0}, &kOriginal},
      {"in the middle of writing", {"write", 0, false, 7}, &kOriginal},
      {"before the flush", {"fsync", 0}, &kOriginal},
      {"after writing, before the close", {"close", 0}, &kOriginal},
      {"between writing and renaming", {"rename", 0}, &kOriginal},
      {"right after renaming", {"rename", 0, true}, &done},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir dir;
    dir.write("p.cif", kOriginal);
    const int status = rewrite_in_child(dir, row.fault);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(dir.read("p.cif"), *row.expected);
    // A killed process cannot clean up: at most its staging file is left beside.
    for (const std::string& name : dir.names()) {
      if (name != "p.cif") {
        EXPECT_EQ(name.rfind("p.cif.", 0), 0u) << name;
      }
    }
  }
}

TEST(CifRewriteLoss, NoSpaceAtAnySizeKeepsTheOriginal) {
  // A file-size limit makes the kernel refuse the writes of the new file part-way.
  const long limits[] = {0, 1, static_cast<long>(kOriginal.size() / 2),
                         static_cast<long>(kOriginal.size()) - 10};
  for (long limit : limits) {
    SCOPED_TRACE(limit);
    ScratchDir dir;
    dir.write("p.cif", kOriginal);
    const int status = rewrite_in_child(dir, Fault{}, limit);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitError);
    EXPECT_EQ(dir.read("p.cif"), kOriginal);
    EXPECT_EQ(dir.names(), std::set<std::string>{"p.cif"});
  }
}

TEST(CifRewriteLoss, ReadOnlyDirectoryKeepsTheOriginal) {
  // Root writes into any directory: the child then runs as an unprivileged user who owns
  // the file (so may write it) but not the directory (owned by root, mode 755).
  uid_t user = 0;
  if (!unprivileged_user(user)) GTEST_SKIP() << "no unprivileged user";
  ScratchDir dir;
  dir.write("p.cif", kOriginal);
  if (user != 0) {
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::chown(dir.file("p.cif").c_str(), user, static_cast<gid_t>(-1)), 0);
  } else {
    ::chmod(dir.path().c_str(), 0555);
  }
  // The staging file cannot be made: refused as open_new_file refuses a file (EACCES).
  const int status = rewrite_in_child(dir, Fault{}, -1, user,
                                      " I/O status (errno value, see errno(3)) = 13\n");
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitError);
  EXPECT_EQ(dir.read("p.cif"), kOriginal);
  EXPECT_EQ(dir.names(), std::set<std::string>{"p.cif"});
}

// A write-protected file in a directory where the user may create files: the rename
// would go through, so the file's own permission must be asked. It is refused as
// open_new_file refuses a file (its report, with the platform's EACCES) and kept, with
// its inode, mode, owner and group.
TEST(CifRewriteLoss, WriteProtectedFileIsRefusedAndKept) {
  uid_t user = 0;
  if (!unprivileged_user(user)) GTEST_SKIP() << "no unprivileged user";
  ScratchDir dir;
  dir.write("p.cif", kOriginal);
  ::chmod(dir.path().c_str(), 0777);
  if (user != 0) {
    ASSERT_EQ(::chown(dir.file("p.cif").c_str(), user, static_cast<gid_t>(-1)), 0);
  }
  ::chmod(dir.file("p.cif").c_str(), 0444);
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("p.cif").c_str(), &before), 0);
  const std::string report = " ** Error in open_new_file **\n"
                             " I/O status (errno value, see errno(3)) = 13\n"
                             " File = " + dir.file("p.cif") + "\n"
                             " Unit number = 11\n"
                             " Record length = 0\n"
                             " Error number = 1\n"
                             " il = 0\n"
                             " ia = 0\n"
                             " iout = 0\n";
  const int status = rewrite_in_child(dir, Fault{}, -1, user, report);
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitError);
  EXPECT_EQ(dir.read("p.cif"), kOriginal);
  EXPECT_EQ(dir.names(), std::set<std::string>{"p.cif"});
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("p.cif").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// A file that is replaced keeps its mode, and its owner and group where the process may
// set them (root: always).
TEST(CifRewriteLoss, ReplacedFileKeepsModeOwnerAndGroup) {
  ScratchDir dir;
  dir.write("p.cif", kOriginal);
  const bool root = ::geteuid() == 0;
  const passwd* nobody = root ? ::getpwnam("nobody") : nullptr;
  if (nobody != nullptr) {
    ASSERT_EQ(::chown(dir.file("p.cif").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  ::chmod(dir.file("p.cif").c_str(), 0604);
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("p.cif").c_str(), &before), 0);
  const int status = rewrite_in_child(dir, Fault{});
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(dir.read("p.cif"), kOriginal);
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("p.cif").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

}  // namespace
}  // namespace kz
