// The program banner and labelled printing of integers and reals.
#pragma once
#include <ostream>
#include <string>

#include "Model/console.h"

namespace kz {

// Draws the five-line banner on `channel` (nullptr: the console). Mode 0 frames in
// asterisks, mode 1 in UTF-8 box-drawing characters; other modes warn on the console,
// then use asterisks. A banner wider than 80 columns writes its error line and stops
// the program (ProgramStop, status 1).
void prog_header(Console& con, const std::string& name, const std::string& description,
                 const std::string& author, const std::string& date, int mode,
                 std::ostream* channel = nullptr);

// " " + label + integer in its own width.
void pr_int(std::ostream& out, const std::string& label, int n);
// " " + label1 + n1 + label2 + n2, each integer in its own width.
void pr_int_2(std::ostream& out, const std::string& label1, int n1, const std::string& label2,
              int n2);
// " " + label + G14.7.
void pr_par(std::ostream& out, const std::string& label, float x);
// Number of characters of n as a decimal integer (a minus sign counts).
int len_int(int n);
// Decimals (1..7) needed to show |x| to 7 decimals; above 999.9999 (or NaN) writes
// "ERROR in function ndig" and the pr_par line "x=" on `out`, and returns 0.
int ndig(std::ostream& out, float x);

}  // namespace kz
