// Writing one block of fields as one group of an HDF5 file.
#include "quarndll/hdf5_block.h"

#include <hdf5.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quarn {
namespace {

// A file whose close failed (a full disk, a file-size limit) stays open inside HDF5, and
// the library's own clean-up at exit then crashes on it. Every file is closed after its
// block, so that clean-up has nothing to do and is switched off before the first call.
[[maybe_unused]] const herr_t kNoCleanUpAtExit = H5dont_atexit();

// An HDF5 identifier closed by its own close routine when it goes out of scope.
class Id {
 public:
  using Closer = herr_t (*)(hid_t);
  Id(hid_t id, Closer closer) : id_(id), closer_(closer) {}
  ~Id() { close(); }
  Id(const Id&) = delete;
  Id& operator=(const Id&) = delete;
  bool ok() const { return id_ >= 0; }
  hid_t get() const { return id_; }
  // Closes now; false when the close itself failed (for a file: the final flush).
  bool close() {
    herr_t status = 0;
    if (id_ >= 0) status = closer_(id_);
    id_ = -1;
    return status >= 0;
  }

 private:
  hid_t id_;
  Closer closer_;
};

// The cause with the system's reason appended when the failing call left one in errno.
std::string cause(const std::string& what) {
  const int err = errno;
  if (err == 0) return what;
  return what + " (" + std::strerror(err) + ")";
}

// A fixed-length string type of n characters; n of 0 gives one NUL, read back as empty.
hid_t string_type(int n) {
  const hid_t type = H5Tcopy(H5T_C_S1);
  if (type < 0) return type;
  if (H5Tset_size(type, static_cast<size_t>(n > 0 ? n : 1)) < 0 ||
      H5Tset_strpad(type, H5T_STR_NULLPAD) < 0) {
    H5Tclose(type);
    return -1;
  }
  return type;
}

// Writes one field as a dataset of the group; false on failure.
bool write_field(hid_t group, const Field& field) {
  hid_t file_type = -1;
  hid_t memory_type = -1;
  bool scalar = false;
  switch (field.type) {
    case FieldType::kString: scalar = true; break;
    case FieldType::kInt32:
      file_type = H5T_STD_I32LE, memory_type = H5T_NATIVE_INT32, scalar = true;
      break;
    case FieldType::kFloat32:
      file_type = H5T_IEEE_F32LE, memory_type = H5T_NATIVE_FLOAT, scalar = true;
      break;
    case FieldType::kFloat64:
      file_type = H5T_IEEE_F64LE, memory_type = H5T_NATIVE_DOUBLE, scalar = true;
      break;
    case FieldType::kFloat32Array:
      file_type = H5T_IEEE_F32LE, memory_type = H5T_NATIVE_FLOAT;
      break;
    case FieldType::kFloat64Array:
      file_type = H5T_IEEE_F64LE, memory_type = H5T_NATIVE_DOUBLE;
      break;
  }
  const bool text = field.type == FieldType::kString;
  Id text_type(text ? string_type(field.size) : -1, H5Tclose);
  if (text) {
    if (!text_type.ok()) return false;
    file_type = memory_type = text_type.get();
  }
  const hsize_t dims[1] = {static_cast<hsize_t>(field.size)};
  Id space(scalar ? H5Screate(H5S_SCALAR) : H5Screate_simple(1, dims, nullptr), H5Sclose);
  if (!space.ok()) return false;
  Id set(H5Dcreate2(group, field.name.c_str(), file_type, space.get(), H5P_DEFAULT,
                    H5P_DEFAULT, H5P_DEFAULT),
         H5Dclose);
  if (!set.ok()) return false;
  // An empty string is written as its one NUL; an empty array needs no write.
  static const unsigned char kNul = 0;
  const void* data = field.bytes.empty() ? &kNul : field.bytes.data();
  if (!scalar && field.size == 0) return set.close();
  if (H5Dwrite(set.get(), memory_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data) < 0) return false;
  return set.close();
}

// Writes the description as the group's string attribute "description".
bool write_description(hid_t group, const std::string& description) {
  Id type(string_type(static_cast<int>(description.size())), H5Tclose);
  Id space(H5Screate(H5S_SCALAR), H5Sclose);
  if (!type.ok() || !space.ok()) return false;
  Id attribute(H5Acreate2(group, "description", type.get(), space.get(), H5P_DEFAULT,
                          H5P_DEFAULT),
               H5Aclose);
  if (!attribute.ok()) return false;
  const char nul = '\0';
  const void* data = description.empty() ? &nul : description.data();
  if (H5Awrite(attribute.get(), type.get(), data) < 0) return false;
  return attribute.close();
}

// The name of the next block: "block" and the first free number from the count of
// groups already in the file, at least six digits.
std::string next_block_name(hid_t file) {
  H5G_info_t info;
  hsize_t number = H5Gget_info(file, &info) >= 0 ? info.nlinks + 1 : 1;
  for (;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "block%06llu", static_cast<unsigned long long>(number));
    if (H5Lexists(file, name, H5P_DEFAULT) <= 0) return name;
  }
}

bool exists(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0;
}

bool is_directory(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens the file for the block: created anew, or opened for appending (created when it
// does not exist). On failure `why` says what went wrong.
hid_t open_for_block(const std::string& file, bool create, std::string& why) {
  errno = 0;
  if (is_directory(file)) {
    why = "cannot write: the name is a directory";
    return -1;
  }
  if (!create && exists(file)) {
    // Opening a FIFO to read it waits for a writer that never comes: only a regular
    // file is read to see whether a block can be added to it.
    if (!is_regular(file)) {
      why = "cannot append: the name is not a regular file";
      return -1;
    }
    const htri_t hdf5 = H5Fis_hdf5(file.c_str());
    if (hdf5 < 0) {
      why = cause("cannot append: the file cannot be read");
      return -1;
    }
    if (hdf5 == 0) {
      why = "cannot append: the file exists and is not an HDF5 file";
      return -1;
    }
    const hid_t id = H5Fopen(file.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    if (id < 0) why = cause("cannot open the file for appending");
    return id;
  }
  // Links keep their creation order, so tools that can list by it show the writing order.
  Id properties(H5Pcreate(H5P_FILE_CREATE), H5Pclose);
  if (!properties.ok() ||
      H5Pset_link_creation_order(properties.get(),
                                 H5P_CRT_ORDER_TRACKED | H5P_CRT_ORDER_INDEXED) < 0) {
    why = "cannot set up the file's properties";
    return -1;
  }
  const hid_t id = H5Fcreate(file.c_str(), H5F_ACC_TRUNC, properties.get(), H5P_DEFAULT);
  if (id < 0) why = cause("cannot create the file");
  return id;
}

}  // namespace

std::string write_block_hdf5(const std::string& file, bool create, const Block& block,
                             const std::string& description) {
  // Failures are reported by the caller, in one line: HDF5's own printing stays off.
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  std::string why;
  Id out(open_for_block(file, create, why), H5Fclose);
  if (!out.ok()) return why;

  const std::string name = next_block_name(out.get());
  errno = 0;
  // The group keeps its fields' order of transfer for tools that list by creation order.
  Id order(H5Pcreate(H5P_GROUP_CREATE), H5Pclose);
  if (order.ok()) H5Pset_link_creation_order(order.get(), H5P_CRT_ORDER_TRACKED);
  Id group(H5Gcreate2(out.get(), name.c_str(), H5P_DEFAULT, order.ok() ? order.get() : H5P_DEFAULT,
                      H5P_DEFAULT),
           H5Gclose);
  bool written = group.ok();
  if (!written) why = cause("cannot create the group " + name);
  for (const Field& field : block.fields) {
    if (!written) break;
    errno = 0;
    written = write_field(group.get(), field);
    if (!written) why = cause("cannot write the field " + field.name + " of " + name);
  }
  if (written) {
    errno = 0;
    written = write_description(group.get(), description);
    if (!written) why = cause("cannot write the description of " + name);
  }
  if (written) {
    errno = 0;
    written = group.close() && H5Fflush(out.get(), H5F_SCOPE_LOCAL) >= 0;
    if (!written) why = cause("cannot write " + name + " to the disk");
  }
  if (!written) {
    // Take the half-written group out again, so that the file holds whole blocks only.
    group.close();
    const bool removed = H5Lexists(out.get(), name.c_str(), H5P_DEFAULT) <= 0 ||
                         H5Ldelete(out.get(), name.c_str(), H5P_DEFAULT) >= 0;
    out.close();
    return why + (removed ? "; the block is not in the file"
                          : "; the file may hold the block half-written");
  }
  errno = 0;
  if (!out.close()) return cause("cannot close the file: " + name + " may be incomplete");
  return "";
}

}  // namespace quarn
