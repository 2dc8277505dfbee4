// Writing one block of fields as one group of an HDF5 file.
#pragma once
#include <string>

#include "quarndll/block_fields.h"

namespace quarn {

// Appends `block` to `file` as the group "block" + its number in order of writing
// (six digits at least, so that a listing by name is the order of writing), one dataset
// per field and `description` as the group's attribute "description". `create` starts
// the file anew (replacing one that exists); otherwise the file is opened for appending,
// or created when it does not exist. Returns "" on success, else the cause of the
// failure; a group left half-written is removed where the file still allows it.
std::string write_block_hdf5(const std::string& file, bool create, const Block& block,
                             const std::string& description);

}  // namespace quarn
