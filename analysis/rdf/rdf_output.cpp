// Writing the distribution functions: the .RDF intermediate file or the .RDF_ASC text file.
#include "analysis/rdf/rdf_output.h"

#include <ostream>
#include <string>

#include "Model/file_utils.h"
#include "Model/fixed_text.h"
#include "Model/free_format.h"
#include "Model/option_menu.h"
#include "Model/unit_numbers.h"
#include "analysis/rdf/date_time.h"
#include "analysis/rdf/quarn_library.h"
#include "analysis/rdf/rdf_file.h"

namespace kz {

void write_rdf_text(Console& con, const std::string& base_name, const RdfResult& rdf) {
  const std::string name = fixed(base_name + ".RDF_ASC", 200);
  write_free(con.out, "Writing to file ", name);
  OutputFile output;
  if (open_new_file(con, name, output, kUnitRdfText, 0, static_cast<int>(base_name.size()), 0,
                    1) != 0)
    return;
  std::ostream& file = output.stream();
  const int npoints = rdf.settings.npoints;
  const float dr = rdf.settings.dr;
  const int ntypes = rdf.histograms.ntypes;
  for (int p = 1; p <= ntypes; ++p) {
    for (int q = 1; q <= ntypes; ++q) {
      for (int k = 1; k <= npoints; ++k)
        write_free(file, static_cast<float>(k - 1) * dr, rdf.histograms.at(p, q, k - 1));
      write_free(file, static_cast<float>(npoints) * dr, 0.0f);
    }
  }
  close_new_file(con, output, name);
}

void rdf_output(Console& con, const RunNames& names, const StructureFile& file,
                const DerivedCell& cell, const ModelAtoms& model, const RdfResult& rdf) {
  const int option = ask_option_menu(con,
                                     {"RDF output options...",
                                      " 1) .RDF      Quarn intermediate file",
                                      " 2) .RDF_ASC  ASCII file"},
                                     1);
  if (option == 1)
    write_rdf_file(con, names, file, cell, model, rdf, quarndll_library(), date_time_string());
  else
    write_rdf_text(con, names.base_name, rdf);
}

}  // namespace kz
