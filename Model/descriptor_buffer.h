// The buffer of a stream written to a file descriptor, which keeps the first write the system refused.
#pragma once
#include <streambuf>
#include <vector>

namespace kz {

// Records collect here and go to the file descriptor in large writes. The first write the
// system refuses (a full disk, a file-size limit, a closed descriptor) is kept as its
// errno, and everything after it is dropped, so the stream fails and the program goes on.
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

}  // namespace kz
