// How a CIF file is cut into records, and its safe rewrite in place.
#include "converter/cif_records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kz {

bool read_records(const std::string& path, std::vector<std::string>& records) {
  records.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  const bool crlf = data.find("\r\n") != std::string::npos;
  const std::string end = crlf ? "\r\n" : "\n";
  std::size_t start = 0;
  while (start < data.size()) {
    const std::size_t stop = data.find(end, start);
    if (stop == std::string::npos) {
      records.push_back(data.substr(start));
      break;
    }
    records.push_back(data.substr(start, stop - start));
    start = stop + end.size();
  }
  return true;
}

namespace {

std::string describe(const char* what, const std::string& name) {
  return std::string(what) + " " + name + ": " + std::strerror(errno);
}

}  // namespace

bool replace_file(const std::string& path, const std::string& content, std::string& error) {
  struct stat original {};
  if (::stat(path.c_str(), &original) != 0) {
    error = describe("cannot inspect", path);
    return false;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = describe("cannot create a temporary file beside", path);
    return false;
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = describe("cannot write", temp);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (ok && ::fchmod(fd, original.st_mode & 07777) != 0) {
    error = describe("cannot set the permissions of", temp);
    ok = false;
  }
  if (ok && ::fsync(fd) != 0) {
    error = describe("cannot write", temp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = describe("cannot close", temp);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = describe("cannot replace", path);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace kz
