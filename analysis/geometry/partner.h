// A model atom accepted as a partner of an origin atom, with its distance: data only.
#pragma once

namespace kz {

struct Partner {
  int index;  // model index, 1-based
  float d;    // distance from the origin atom, Angstrom
};

}  // namespace kz
