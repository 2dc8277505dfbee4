// The program's binding of the library interface to the linked library (quarndll/).
#include "analysis/rdf/quarn_library.h"

#include "quarndll/quarndll.h"

namespace kz {
namespace {

class LinkedQuarnLibrary : public QuarnLibrary {
 public:
  int activate_session(const char* name, const int& name_len, const int& mode,
                       const float& value) override {
    return QF_ACTIVATE_SESSION(name, name_len, mode, value);
  }
  int assign_handle(const char* handle, const int& handle_len, const char* type,
                    const int& type_len) override {
    return QF_ASSIGN_HANDLE(handle, handle_len, type, type_len);
  }
  int transfer(const char* field, const int& field_len, const char* direction,
               const int& direction_len, const char* type, const int& type_len,
               const void* value, const int& ndims, const int& size) override {
    return QF_TRANSFER(field, field_len, direction, direction_len, type, type_len, value,
                       ndims, size);
  }
  int select_destination(const char* destination, const int& destination_len,
                         const char* destination_type,
                         const int& destination_type_len) override {
    return QF_SELECT_DESTINATION(destination, destination_len, destination_type,
                                 destination_type_len);
  }
  int put(const char* handle, const int& handle_len, const char* what, const int& what_len,
          const int& flag, const char* status, const int& status_len, const char* description,
          const int& description_len) override {
    return QF_PUT(handle, handle_len, what, what_len, flag, status, status_len, description,
                  description_len);
  }
  int release_handle(const char* handle, const int& handle_len) override {
    return QF_RELEASE_HANDLE(handle, handle_len);
  }
  int deactivate_session() override { return QF_DEACTIVATE_SESSION(); }
};

}  // namespace

QuarnLibrary& quarndll_library() {
  static LinkedQuarnLibrary library;
  return library;
}

}  // namespace kz
