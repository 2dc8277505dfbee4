// An input file opened without waiting and read only when it is a regular file.
#pragma once
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

namespace kz {

// The remembered inputs (kadro.tmp, zarn.tmp) only offer defaults, so a name there that
// is not a regular file is no input at all: a FIFO must not make the program wait before
// its first question, nor a device feed it without end. The file is opened with
// O_NONBLOCK (the open of a FIFO returns at once) and kept only when it is a regular file;
// otherwise, or when it cannot be opened, the stream is failed and reads nothing. A read
// the system refuses on the way ends the stream as its end would.
class RegularFileInput : public std::istream {
 public:
  explicit RegularFileInput(const std::string& name);
  ~RegularFileInput() override;
  RegularFileInput(const RegularFileInput&) = delete;
  RegularFileInput& operator=(const RegularFileInput&) = delete;

  bool is_open() const { return buffer_.fd >= 0; }

 private:
  struct Buffer : std::streambuf {
    int fd = -1;
    std::vector<char> data;

   protected:
    int_type underflow() override;
  };
  Buffer buffer_;
};

}  // namespace kz
