// Tests of OutputFile: a replaced or numbered file is whole or untouched, also when a signal ends the run.
#include "Model/output_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <filesystem>
#include <set>
#include <string>

#include "Model/interrupt_cleanup.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/size_limited_child.h"
#include "tests/unit/unprivileged_user.h"

namespace kz {
namespace {

using std::string;
constexpr long kNoLimit = 1L << 30;

mode_t mode_of(const string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Replaces `name` with `content` under a file-size limit; returns the start's and the
// commit's errno as "start commit".
string replace_in_child(const string& name, const string& content, long limit,
                        uid_t as_user = 0) {
  return in_size_limited_child(limit, [&] {
    if (as_user != 0 && ::setuid(as_user) != 0) return string("setuid failed");
    OutputFile file;
    const int started = file.replace(name);
    file.stream() << content;
    const int committed = started == 0 ? file.commit() : -1;
    return std::to_string(started) + " " + std::to_string(committed);
  });
}

// A write the disk refuses at any point leaves the old file (or no file) as it was, and
// no staging file beside it.
TEST(OutputFile, AFailedWriteLeavesTheTargetAsItWas) {
  const string old_content = "the earlier structure file\n";
  const string content(5000, 'x');
  for (const bool existing : {true, false}) {
    for (const long limit : {0L, 1L, 2500L, 4999L}) {
      SCOPED_TRACE(std::to_string(limit) + (existing ? " replacing" : " new"));
      ScratchDir dir;
      if (existing) dir.write("a.zarn", old_content);
      EXPECT_EQ(replace_in_child(dir.file("a.zarn"), content, limit),
                "0 " + std::to_string(EFBIG));
      if (existing) {
        EXPECT_EQ(dir.read("a.zarn"), old_content);
        EXPECT_EQ(dir.names(), std::set<string>{"a.zarn"});
      } else {
        EXPECT_TRUE(dir.names().empty());
      }
    }
  }
}

// The replaced file keeps the old one's mode; a new one gets a plain create's mode (0666
// less the umask), also when it is written by another writer through its staging name.
TEST(OutputFile, ModeKeptOrAsAPlainCreate) {
  ScratchDir dir;
  dir.write("kept.atm", "old\n");
  ::chmod(dir.file("kept.atm").c_str(), 0604);
  const mode_t mask = ::umask(027);
  {
    OutputFile kept;
    ASSERT_EQ(kept.replace(dir.file("kept.atm")), 0);
    kept.stream() << "new\n";
    EXPECT_EQ(kept.commit(), 0);
    OutputFile fresh;
    ASSERT_EQ(fresh.replace(dir.file("fresh.atm")), 0);
    EXPECT_EQ(fresh.commit(), 0);
    OutputFile staged;
    ASSERT_EQ(staged.stage_for_writer(dir.file("fresh.RDF")), 0);
    EXPECT_EQ(staged.commit(), 0);
  }
  ::umask(mask);
  EXPECT_EQ(dir.read("kept.atm"), "new\n");
  EXPECT_EQ(mode_of(dir.file("kept.atm")), 0604u);
  EXPECT_EQ(mode_of(dir.file("fresh.atm")), 0640u);
  EXPECT_EQ(mode_of(dir.file("fresh.RDF")), 0640u);
  EXPECT_EQ(dir.names(), (std::set<string>{"fresh.RDF", "fresh.atm", "kept.atm"}));
}

// A symbolic link is followed: the file it names is replaced and the link stays a link,
// also through a relative link into another directory and a link to a missing file.
TEST(OutputFile, ALinkIsFollowed) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("data"));
  dir.write("data/real.coords", "old\n");
  std::filesystem::create_symlink("data/real.coords", dir.file("a.coords"));
  std::filesystem::create_symlink("real.coords", dir.file("data/b.coords"));
  std::filesystem::create_symlink(dir.file("data/b.coords"), dir.file("b.coords"));
  std::filesystem::create_symlink("data/later.coords", dir.file("c.coords"));
  for (const string name : {"a.coords", "b.coords", "c.coords"}) {
    OutputFile file;
    ASSERT_EQ(file.replace(dir.file(name)), 0) << name;
    file.stream() << "new from " << name << "\n";
    EXPECT_EQ(file.commit(), 0) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << name;
  }
  EXPECT_EQ(dir.read("data/real.coords"), "new from b.coords\n");
  EXPECT_EQ(dir.read("data/later.coords"), "new from c.coords\n");
  EXPECT_EQ(dir.names(), (std::set<string>{"a.coords", "b.coords", "c.coords", "data"}));
}

// A name that is no regular file is refused at once (a FIFO without waiting for a
// reader), and what is there stays.
TEST(OutputFile, ANonRegularTargetIsRefused) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("d.RDF"));
  ASSERT_EQ(::mkfifo(dir.file("f.RDF_ASC").c_str(), 0644), 0);
  std::filesystem::create_symlink("f.RDF_ASC", dir.file("l.coords"));
  const struct {
    const char* name;
    int error;
  } cases[] = {{"d.RDF", EISDIR}, {"f.RDF_ASC", EINVAL}, {"l.coords", EINVAL}};
  for (const auto& c : cases) {
    for (const bool writer : {false, true}) {
      bool exited = false;
      const string result = in_size_limited_child(
          kNoLimit,
          [&] {
            OutputFile file;
            const int err = writer ? file.stage_for_writer(dir.file(c.name))
                                   : file.replace(dir.file(c.name));
            return std::to_string(err) + (file.is_open() ? " open" : "");
          },
          &exited);
      EXPECT_TRUE(exited) << c.name;
      EXPECT_EQ(result, std::to_string(c.error)) << c.name;
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("d.RDF")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("f.RDF_ASC")));
  EXPECT_EQ(dir.names(), (std::set<string>{"d.RDF", "f.RDF_ASC", "l.coords"}));
}

// A file this user may not write is never replaced, although the directory would let the
// rename through: refused with the system's EACCES, its inode and mode unchanged.
TEST(OutputFile, AFileTheUserMayNotWriteIsRefusedAndKept) {
  uid_t user = 0;
  if (!unprivileged_user(user)) GTEST_SKIP() << "no unprivileged user";
  ScratchDir dir;
  ::chmod(dir.path().c_str(), 0777);
  dir.write("p.ana1", "protected\n");
  ::chmod(dir.file("p.ana1").c_str(), 0444);
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("p.ana1").c_str(), &before), 0);
  EXPECT_EQ(replace_in_child(dir.file("p.ana1"), "new\n", kNoLimit, user),
            std::to_string(EACCES) + " -1");
  ::chmod(dir.path().c_str(), 0700);
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("p.ana1").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(dir.read("p.ana1"), "protected\n");
  EXPECT_EQ(dir.names(), std::set<string>{"p.ana1"});
}

// A file that is never committed (the run stopped on the way) leaves nothing: no staging
// file, no partly written numbered file, and the old target as it was.
TEST(OutputFile, AFileNotCommittedLeavesNothingBehind) {
  ScratchDir dir;
  dir.write("a.zarn", "old\n");
  {
    OutputFile replaced;
    OutputFile numbered;
    OutputFile staged;
    ASSERT_EQ(replaced.replace(dir.file("a.zarn")), 0);
    ASSERT_EQ(numbered.create_numbered(dir.file("a.PAN"), 1), 0);
    ASSERT_EQ(staged.stage_for_writer(dir.file("a.RDF")), 0);
    replaced.stream() << "half\n";
    numbered.stream() << "half\n";
    EXPECT_EQ(dir.names().size(), 4u);  // a.zarn and three files being written
    EXPECT_FALSE(dir.exists("a.PAN1"));  // a numbered file appears only whole
  }
  EXPECT_EQ(dir.read("a.zarn"), "old\n");
  EXPECT_EQ(dir.names(), std::set<string>{"a.zarn"});
}

// A numbered file never replaces anything: it takes the first number from the one meant
// that is free when it is complete, passing over a file and a dangling link that
// appeared meanwhile. One whose writing fails leaves nothing.
TEST(OutputFile, ANumberedFileTakesAFreeNumberWhenCompleteAndNothingWhenLost) {
  ScratchDir dir;
  OutputFile file;
  ASSERT_EQ(file.create_numbered(dir.file("p.ban"), 1), 0);
  file.stream() << "ours\n";
  dir.write("p.ban1", "another run's\n");
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("p.ban2"));
  EXPECT_EQ(file.commit(), 0);
  EXPECT_EQ(file.target(), dir.file("p.ban3"));
  EXPECT_EQ(dir.read("p.ban1"), "another run's\n");
  EXPECT_EQ(dir.read("p.ban3"), "ours\n");
  EXPECT_EQ(mode_of(dir.file("p.ban3")) & 0600, 0600u);
  EXPECT_EQ(in_size_limited_child(100,
                                  [&] {
                                    OutputFile lost;
                                    lost.create_numbered(dir.file("p.ban"), 4);
                                    lost.stream() << string(1000, 'x');
                                    return std::to_string(lost.commit());
                                  }),
            std::to_string(EFBIG));
  EXPECT_EQ(dir.names(), (std::set<string>{"p.ban1", "p.ban2", "p.ban3"}));
}

// A staging name fits wherever its target's name fits: a last component at the
// directory's limit for a name (255 here), reached directly or through a link, is
// replaced like a short one.
TEST(OutputFile, AStagingNameFitsBesideATargetOfTheLongestName) {
  ScratchDir dir;
  const long name_max = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GT(name_max, 8);
  for (const long length : {name_max - 6, name_max - 3, name_max}) {
    const string long_name = string(static_cast<std::size_t>(length) - 7, 'c') + ".coords";
    dir.write(long_name, "old\n");
    std::filesystem::create_symlink(long_name, dir.file("l.coords"));
    for (const string& name : {long_name, string("l.coords")}) {
      OutputFile file;
      ASSERT_EQ(file.replace(dir.file(name)), 0) << length;
      file.stream() << "new through " << name.size() << "\n";
      EXPECT_EQ(file.commit(), 0) << length;
    }
    EXPECT_EQ(dir.read(long_name), "new through 8\n");
    EXPECT_EQ(dir.names(), (std::set<string>{long_name, "l.coords"}));
    std::filesystem::remove(dir.file(long_name));
    std::filesystem::remove(dir.file("l.coords"));
  }
}

// A signal that ends the run (Ctrl-C, a kill, a closed terminal, a console pipe closed,
// Ctrl-\, a CPU-time limit) removes every staging file, then ends the process as its
// default action would; the targets keep what they held. A signal ignored when the
// program started stays ignored.
TEST(OutputFile, ASignalThatEndsTheRunLeavesNoStagingFile) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU}) {
    for (const bool ignored : {false, true}) {
      SCOPED_TRACE(std::to_string(sig) + (ignored ? " ignored" : ""));
      ScratchDir dir;
      dir.write("a.coords", "old\n");
      std::cout.flush();
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::alarm(kChildSeconds);
        // No core file from SIGQUIT or SIGXCPU in the test's folder.
        struct rlimit no_core {};
        ::getrlimit(RLIMIT_CORE, &no_core);
        no_core.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &no_core);
        std::signal(sig, ignored ? SIG_IGN : SIG_DFL);
        install_interrupt_cleanup();
        OutputFile replaced, numbered, staged;
        replaced.replace(dir.file("a.coords"));
        numbered.create_numbered(dir.file("a.PAN"), 1);
        staged.stage_for_writer(dir.file("a.RDF"));
        replaced.stream() << "half\n" << std::flush;
        numbered.stream() << "half\n" << std::flush;
        ::kill(::getpid(), sig);
        // Still here: the signal was ignored. The files are then left open for good.
        std::_Exit(dir.names().size() == 4 ? 0 : 1);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      if (ignored) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(dir.names(), std::set<string>{"a.coords"});
      }
      EXPECT_EQ(dir.read("a.coords"), "old\n");
    }
  }
}

}  // namespace
}  // namespace kz
