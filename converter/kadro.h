// The converter's main program: the whole dialogue of one run.
#pragma once
#include "Model/console.h"

namespace kz {

// Runs the converter from its banner to its last question.
void kadro(Console& con);

}  // namespace kz
