// Whether a text can name a file.
#pragma once
#include <string>

namespace kz {

// Whether a name can name a file: one holding a NUL byte cannot, since the system would
// see only the part before the NUL, which is another file (a typed "data<NUL>x.cif"
// would be "data").
inline bool nameable(const std::string& name) { return name.find('\0') == std::string::npos; }

}  // namespace kz
