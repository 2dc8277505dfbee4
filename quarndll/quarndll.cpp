// The seven calls of the stand-in library: the session, its workspace variables and puts.
#include "quarndll/quarndll.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "quarndll/block_fields.h"
#include "quarndll/hdf5_block.h"

namespace quarn {
namespace {

// The session between activation and deactivation. The calls carry no context, as the
// outside library's do, so the library keeps it here.
struct Session {
  bool active = false;
  std::map<std::string, Block> handles;  // assigned workspace variables by name
  std::string destination;               // the file of the next put; "" for none
};

Session& session() {
  static Session state;
  return state;
}

// The fields that a block of the intermediate file can hold.
const std::set<std::string>& known_fields() {
  static const std::set<std::string> names = {
      "file",    "ntc",       "x",         "y",        "e",     "xlabel",       "ylabel",
      "spec_no", "delta",     "user_name", "nut",      "ut",    "run_no",       "emode",
      "fi",      "l1",        "l2",        "efixed",   "twotheta", "run_duration",
      "inst_name", "title",   "time",      "history"};
  return names;
}

// One line on standard error naming the call, the file and the cause; returns the
// failure code. The program's own console output goes out first, so the line stands
// where the failure happened.
int fail(const char* call, const std::string& why) {
  std::cout.flush();
  std::fflush(stdout);
  const std::string& file = session().destination;
  std::cerr << "quarndll: " << call << ": file "
            << (file.empty() ? std::string("(none selected)") : file) << ": " << why << '\n';
  return 1;
}

// A name passed with its length, without trailing blanks; false for a missing text or a
// negative length.
bool name_text(const char* text, int length, std::string& name) {
  if (length < 0 || (text == nullptr && length > 0)) return false;
  name.assign(text == nullptr ? "" : text, static_cast<std::size_t>(length));
  name.erase(name.find_last_not_of(' ') + 1);
  return true;
}

// The field type of a type text, with the size in bytes of one element.
bool field_type(const std::string& text, FieldType& type, int& element_bytes) {
  static const std::map<std::string, std::pair<FieldType, int>> types = {
      {"string", {FieldType::kString, 1}},       {"int32", {FieldType::kInt32, 4}},
      {"float32", {FieldType::kFloat32, 4}},     {"float64", {FieldType::kFloat64, 8}},
      {"float32[]", {FieldType::kFloat32Array, 4}},
      {"float64[]", {FieldType::kFloat64Array, 8}}};
  const auto found = types.find(text);
  if (found == types.end()) return false;
  type = found->second.first;
  element_bytes = found->second.second;
  return true;
}

bool is_number(FieldType type) {
  return type == FieldType::kInt32 || type == FieldType::kFloat32 ||
         type == FieldType::kFloat64;
}

// Checks one transfer and copies its value into `field`; returns the cause of a refusal.
std::string take_field(const std::string& name, const std::string& direction,
                       const std::string& type_text, const void* value, int ndims, int size,
                       Field& field) {
  if (direction != "<--") return "unknown direction \"" + direction + "\" for " + name;
  int element_bytes = 0;
  if (!field_type(type_text, field.type, element_bytes))
    return "unknown type \"" + type_text + "\" for " + name;
  if (is_number(field.type) ? (ndims != 0 || size != 0) : (ndims != 1 || size < 0))
    return "dimensions " + std::to_string(ndims) + " and size " + std::to_string(size) +
           " do not suit a " + type_text + " (" + name + ")";
  const int count = is_number(field.type) ? 1 : size;
  const std::size_t bytes = static_cast<std::size_t>(count) * element_bytes;
  if (bytes > 0 && value == nullptr) return "no value passed for " + name;
  const auto* first = static_cast<const unsigned char*>(value);
  field.bytes.assign(first, first + bytes);
  field.size = size;
  return "";
}

}  // namespace
}  // namespace quarn

using quarn::fail;
using quarn::session;

int QF_ACTIVATE_SESSION(const char* name, const int& name_len, const int&, const float&) {
  std::string package;
  session() = quarn::Session{};
  if (!quarn::name_text(name, name_len, package)) return fail("QF_ACTIVATE_SESSION", "bad name");
  session().active = true;
  return 0;
}

int QF_ASSIGN_HANDLE(const char* handle, const int& handle_len, const char* type,
                     const int& type_len) {
  static const char* kCall = "QF_ASSIGN_HANDLE";
  if (!session().active) return fail(kCall, "no active session");
  std::string name, kind;
  if (!quarn::name_text(handle, handle_len, name) || name.empty() ||
      !quarn::name_text(type, type_len, kind))
    return fail(kCall, "bad workspace name or type");
  if (kind != "fields()") return fail(kCall, "unknown workspace type \"" + kind + "\"");
  session().handles[name] = quarn::Block{};
  return 0;
}

int QF_TRANSFER(const char* field, const int& field_len, const char* direction,
                const int& direction_len, const char* type, const int& type_len,
                const void* value, const int& ndims, const int& size) {
  static const char* kCall = "QF_TRANSFER";
  if (!session().active) return fail(kCall, "no active session");
  std::string full, way, kind;
  if (!quarn::name_text(field, field_len, full) ||
      !quarn::name_text(direction, direction_len, way) ||
      !quarn::name_text(type, type_len, kind))
    return fail(kCall, "bad field name, direction or type text");
  const std::size_t dot = full.find('.');
  const auto handle = session().handles.find(full.substr(0, dot));
  if (dot == std::string::npos || handle == session().handles.end())
    return fail(kCall, "no workspace variable assigned for \"" + full + "\"");
  quarn::Block& block = handle->second;
  quarn::Field taken;
  taken.name = full.substr(dot + 1);
  std::string why;
  if (quarn::known_fields().count(taken.name) == 0)
    why = "unknown field name \"" + full + "\"";
  else
    why = quarn::take_field(full, way, kind, value, ndims, size, taken);
  if (!why.empty()) {
    if (block.refused.empty()) block.refused = why;
    return fail(kCall, why);
  }
  for (quarn::Field& held : block.fields) {
    if (held.name == taken.name) {
      held = std::move(taken);
      return 0;
    }
  }
  block.fields.push_back(std::move(taken));
  return 0;
}

int QF_SELECT_DESTINATION(const char* destination, const int& destination_len,
                          const char* destination_type, const int& destination_type_len) {
  static const char* kCall = "QF_SELECT_DESTINATION";
  std::string file, kind;
  // No destination stays selected after a refusal: the next put must not go elsewhere.
  session().destination.clear();
  if (!session().active) return fail(kCall, "no active session");
  if (!quarn::name_text(destination, destination_len, file) ||
      !quarn::name_text(destination_type, destination_type_len, kind) || file.empty())
    return fail(kCall, "bad destination name or type");
  if (kind != "Q2") return fail(kCall, "unknown destination type \"" + kind + "\" for " + file);
  session().destination = file;
  return 0;
}

int QF_PUT(const char* handle, const int& handle_len, const char* what, const int& what_len,
           const int&, const char* status, const int& status_len, const char* description,
           const int& description_len) {
  static const char* kCall = "QF_PUT";
  if (!session().active) return fail(kCall, "no active session");
  std::string name, part, state;
  if (!quarn::name_text(handle, handle_len, name) || !quarn::name_text(what, what_len, part) ||
      !quarn::name_text(status, status_len, state) || description_len < 0 ||
      (description == nullptr && description_len > 0))
    return fail(kCall, "bad workspace name, part, status or description");
  const auto block = session().handles.find(name);
  if (block == session().handles.end())
    return fail(kCall, "block not written: no workspace variable \"" + name + "\" assigned");
  if (part != "data") return fail(kCall, "block not written: unknown part \"" + part + "\"");
  if (!state.empty() && state != "new")
    return fail(kCall, "block not written: unknown status \"" + state + "\"");
  if (session().destination.empty()) return fail(kCall, "block not written: no destination");
  if (!block->second.refused.empty())
    return fail(kCall, "block not written: a transfer was refused: " + block->second.refused);
  const std::string text(description == nullptr ? "" : description,
                         static_cast<std::size_t>(description_len));
  const std::string why =
      quarn::write_block_hdf5(session().destination, state == "new", block->second, text);
  return why.empty() ? 0 : fail(kCall, why);
}

int QF_RELEASE_HANDLE(const char* handle, const int& handle_len) {
  static const char* kCall = "QF_RELEASE_HANDLE";
  if (!session().active) return fail(kCall, "no active session");
  std::string name;
  if (!quarn::name_text(handle, handle_len, name) || session().handles.erase(name) == 0)
    return fail(kCall, "no workspace variable \"" + name + "\" assigned");
  return 0;
}

int QF_DEACTIVATE_SESSION() {
  const bool was_active = session().active;
  session() = quarn::Session{};
  return was_active ? 0 : fail("QF_DEACTIVATE_SESSION", "no active session");
}
