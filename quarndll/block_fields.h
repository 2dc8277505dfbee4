// One workspace variable of the stand-in library: the fields transferred into it, in order.
#pragma once
#include <string>
#include <vector>

namespace quarn {

// The type of a transferred field, from its type text.
enum class FieldType { kString, kInt32, kFloat32, kFloat64, kFloat32Array, kFloat64Array };

// One transferred field, its value copied at the transfer (the caller's storage may
// change afterwards).
struct Field {
  std::string name;                 // without the workspace prefix, e.g. "ylabel"
  FieldType type = FieldType::kString;
  int size = 0;                     // characters of a string, values of an array
  std::vector<unsigned char> bytes; // the value as passed
};

// A workspace variable: its fields in the order of their first transfer (a field sent
// again replaces its value in place). `refused` names the first transfer that failed, so
// that a put never writes the block without that field unnoticed.
struct Block {
  std::vector<Field> fields;
  std::string refused;
};

}  // namespace quarn
