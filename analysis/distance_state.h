// What the distance analysis keeps from one pass to the next for the whole run.
#pragma once

namespace kz {

struct DistanceState {
  float a = 0.0f, b = 0.0f;  // the last range answer; after a pass the centre and half-width
  bool first_pass = true;
  int origin_option = 1;      // 1 origin cell, 2 every model atom
  int cell_index_option = 1;  // 2 shows the cell index of both atoms
  int first = 0, last = 0;    // model index range of the origin atoms, fixed in the first pass
};

}  // namespace kz
