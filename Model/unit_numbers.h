// The connection number of each kind of file, shown in open_new_file's error report.
#pragma once

namespace kz {

enum UnitNumber : int {
  kUnitLastInput = 10,     // kadro.tmp, zarn.tmp
  kUnitCif = 11,           // the CIF file and its rewrite
  kUnitXref = 12,          // the .xref file
  kUnitOrderingList = 13,  // kadro.dat
  kUnitStructure = 20,     // the .zarn structure file
  kUnitAtoms = 21,         // the .atm file for ATOMS
  kUnitUrms = 22,          // the .urms displacement file
  kUnitAnalysis = 30,      // the numbered .ana distance-analysis file
  kUnitBondAngles = 31,    // the numbered .ban bond-angle file
  kUnitPolyhedra = 32,     // the numbered .PAN polyhedral-distortion file
  kUnitRdfText = 33,       // the .RDF_ASC distribution-function file
  kUnitCoords = 34,        // the .coords model-coordinates file
};

}  // namespace kz
