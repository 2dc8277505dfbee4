// The analysis program's real prompt with a shown default, and a labelled real on any stream.
#include "analysis/dialogue/analysis_prompts.h"

#include "Model/fortran_format.h"
#include "Model/list_read.h"

namespace kz {
namespace {
constexpr std::size_t kReplyField = 80;  // a reply is converted from its first 80 characters
}  // namespace

void get_paramd(Console& con, float& value, const std::string& name, int show) {
  for (;;) {
    if (show == 1) {
      con.out << " Give " << name << " (" << fmt_g(value, 14, 7) << ") > ";
    } else {
      con.out << " Give " << name << " > ";
    }
    std::string line;
    int n = 0;
    read_reply(con, line, n, kReplyField);
    if (n > 0) {
      const ReadStatus st = read_real(line, value);
      // A null item (a lone comma) is a value read: the current one stays.
      if (st == ReadStatus::kOk || st == ReadStatus::kNull) return;
    } else if (show == 1) {
      return;
    }
  }
}

void pr_par_unit(std::ostream& out, const std::string& text, float value) {
  out << ' ' << text << fmt_g(value, 14, 7) << '\n';
}

}  // namespace kz
