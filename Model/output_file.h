// An output file that is written whole or not at all: staged beside its target, or created exclusively.
#pragma once
#include <sys/types.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace kz {

// The buffer of an output file: records collect here and go to the file descriptor in
// large writes. The first write the system refuses (a full disk, a file-size limit) is
// kept as its errno, and everything after it is dropped, so the stream fails.
class DescriptorBuffer : public std::streambuf {
 public:
  void attach(int fd);
  void detach();
  // Writes what the buffer holds; false once any write has failed.
  bool drain();
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  int fd_ = -1;
  int error_ = 0;
  std::vector<char> buffer_;
};

// One output file of a run. It is started in one of three ways, written, and then either
// committed or discarded; until the commit the name that the program shows holds exactly
// what it held before (its old content, or nothing).
//
// - replace(name): the records go to a staging file beside the target, in the same
//   directory, which takes the target's place by a rename only when every byte reached
//   the disk. A symbolic link is followed (the file it names is replaced). An existing
//   target must be a regular file that this user may open for writing; the new file gets
//   its mode, and its owner and group where the process may set them. A new file gets
//   the mode of a plain create (0666 less the umask).
// - create_exclusive(name): the file is created under its final name, only when nothing
//   of that name exists (the numbered analysis files); a failed commit removes it.
// - stage_for_writer(name): as replace, but the staging file is written by another
//   writer that opens it by its name (staging_name()); the commit then flushes it to the
//   disk, gives it the mode and renames it.
//
// Each start returns 0 or the system's errno for the refusal. A name that exists and is
// a directory is refused with EISDIR; one that exists and is neither a directory nor a
// regular file (a FIFO, a device, a socket) with EINVAL, without opening it. A name
// holding a NUL byte names no file: EINVAL. Staging names are the target's name followed
// by "." and five random letters or digits, created exclusively, so two runs never share
// one. A file that is destroyed before its commit is discarded, so no staging file and no
// partly written numbered file is left behind by a run that stops on the way.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int replace(const std::string& name);
  int create_exclusive(const std::string& name);
  int stage_for_writer(const std::string& name);

  // True between a successful start and the commit or discard.
  bool is_open() const { return state_ != State::kClosed; }
  // Where the records go; writes to a file that is not open go nowhere.
  std::ostream& stream() { return stream_; }
  // The file being written: the staging file, or the numbered file itself.
  const std::string& staging_name() const { return written_; }

  // Makes the file final: flushes it, writes it to the disk, closes it and (when staged)
  // renames it over its target. Returns 0, or the errno of the first failure (of a write
  // on the way, or of the commit itself); then the file is discarded. A file that is not
  // open returns EBADF.
  int commit();
  // Removes the staging file (or the numbered file) and closes; the target is untouched.
  void discard();

 private:
  enum class State { kClosed, kStream, kWriter };
  int start_staging(const std::string& name, bool own_stream);
  int finish_staged(int fd);
  // The records written to the stream go to `fd`, which the file now owns.
  void attach_stream(int fd);
  void remove_written();

  State state_ = State::kClosed;
  bool numbered_ = false;
  int fd_ = -1;
  std::string target_;   // the file that the commit replaces (links followed)
  std::string written_;  // the staging file, or the numbered file
  bool target_existed_ = false;
  mode_t target_mode_ = 0;
  uid_t target_uid_ = 0;
  gid_t target_gid_ = 0;
  dev_t written_dev_ = 0;  // identity of the file we created, so that only it is removed
  ino_t written_ino_ = 0;
  DescriptorBuffer buffer_;
  std::ostream stream_;
};

}  // namespace kz
