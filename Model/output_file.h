// An output file that is written whole or not at all: staged beside its target and put in place when complete.
#pragma once
#include <sys/types.h>

#include <ostream>
#include <string>

#include "Model/descriptor_buffer.h"
#include "Model/interrupt_cleanup.h"

namespace kz {

// Numbered output files take numbers from 1 to this.
constexpr int kLastFileNumber = 99999;

// One output file of a run. It is started in one of three ways, written, and then either
// committed or discarded; until the commit the name that the program shows holds exactly
// what it held before (its old content, or nothing). The records go to a staging file
// beside the target, in the same directory, which takes the target's name only when every
// byte reached the disk.
//
// - replace(name): the commit renames the staging file over the target. A symbolic link
//   is followed (the file it names is replaced). An existing target must be a regular
//   file that this user may open for writing; the new file gets its mode, and its owner
//   and group where the process may set them. A new file gets the mode of a plain create
//   (0666 less the umask).
// - create_numbered(stem, number): a numbered analysis file, stem + number, new (the mode
//   of a plain create). The commit puts it in place without ever replacing anything:
//   under the first number from `number` on under which nothing exists at that moment
//   (target() then names it), so two runs never take one number.
// - stage_for_writer(name): as replace, but the staging file is written by another
//   writer that opens it by its name (staging_name()); the commit then flushes it to the
//   disk, gives it the mode and renames it.
//
// Each start returns 0 or the system's errno for the refusal. A name that exists and is
// a directory is refused with EISDIR; one that exists and is neither a directory nor a
// regular file (a FIFO, a device, a socket) with EINVAL, without opening it. A name
// holding a NUL byte names no file: EINVAL. A staging name is the target's last
// component, cut where it would pass the directory's limit for a name, followed by "."
// and five random letters or digits; it is created exclusively, so two runs never share
// one. A file that is destroyed before its commit is discarded, and a signal that ends
// the run removes it (interrupt_cleanup), so no staging file is left behind by a run
// that stops on the way.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int replace(const std::string& name);
  int create_numbered(const std::string& stem, int number);
  int stage_for_writer(const std::string& name);

  // True between a successful start and the commit or discard.
  bool is_open() const { return state_ != State::kClosed; }
  // Where the records go; writes to a file that is not open go nowhere.
  std::ostream& stream() { return stream_; }
  // The file being written.
  const std::string& staging_name() const { return written_; }
  // The name the file is meant for (links followed), and after a successful commit the
  // name it stands under: for a numbered file, the number it took.
  const std::string& target() const { return target_; }

  // Makes the file final: flushes it, writes it to the disk, closes it and puts it under
  // its name. Returns 0, or the errno of the first failure (of a write on the way, or of
  // the commit itself; EEXIST when every number up to kLastFileNumber is taken); then the
  // file is discarded. A file that is not open returns EBADF.
  int commit();
  // Removes the staging file and closes; the target is untouched.
  void discard();

 private:
  enum class State { kClosed, kStream, kWriter };
  int start_staging(const std::string& name, bool own_stream);
  // Creates the staging file beside target_ with `mode`; returns its descriptor, or -1
  // with the errno in `err`.
  int create_staging(mode_t mode, int& err);
  void start(State state, int fd);
  int finish_staged(int fd);
  // Puts the finished staging file under its name; 0 or the errno.
  int put_in_place();
  void remove_written();

  State state_ = State::kClosed;
  int fd_ = -1;
  std::string target_;   // the file that the commit replaces (links followed)
  std::string written_;  // the staging file
  std::string numbered_stem_;  // a numbered file's stem; empty for the others
  int number_ = 0;             // the first number it may take
  bool target_existed_ = false;
  mode_t target_mode_ = 0;
  uid_t target_uid_ = 0;
  gid_t target_gid_ = 0;
  RemovalOnSignal removal_;  // the staging file, removed by a signal that ends the run
  DescriptorBuffer buffer_;
  std::ostream stream_;
};

}  // namespace kz
