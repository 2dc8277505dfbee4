// Two text helpers for what a step wrote on a scripted console: counting and replacing.
#pragma once
#include <string>

#include "tests/unit/scripted_console.h"

namespace kz {

// Number of times `what` occurs in `text`.
inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// `text` with every occurrence of `from` replaced by `to` (a scratch path in a transcript).
inline std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace kz
