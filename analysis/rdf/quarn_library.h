// The calls into the outside package's library, behind an interface a test can replace.
#pragma once

namespace kz {

// The seven calls of the library that writes intermediate files, with its argument lists:
// each naming text with its length, values by reference. Each returns 0 when it
// succeeded; the .RDF writer examines every code and keeps the file only when all were 0.
class QuarnLibrary {
 public:
  virtual ~QuarnLibrary() = default;
  virtual int activate_session(const char* name, const int& name_len, const int& mode,
                               const float& value) = 0;
  virtual int assign_handle(const char* handle, const int& handle_len, const char* type,
                            const int& type_len) = 0;
  virtual int transfer(const char* field, const int& field_len, const char* direction,
                       const int& direction_len, const char* type, const int& type_len,
                       const void* value, const int& ndims, const int& size) = 0;
  virtual int select_destination(const char* destination, const int& destination_len,
                                 const char* destination_type,
                                 const int& destination_type_len) = 0;
  virtual int put(const char* handle, const int& handle_len, const char* what,
                  const int& what_len, const int& flag, const char* status,
                  const int& status_len, const char* description,
                  const int& description_len) = 0;
  virtual int release_handle(const char* handle, const int& handle_len) = 0;
  virtual int deactivate_session() = 0;
};

// The library the program is linked with (quarndll/).
QuarnLibrary& quarndll_library();

}  // namespace kz
