// How many threads the pair searches use: the environment variable ZARN_THREADS, or every core.
#pragma once

namespace kz {

// The thread count named by `text` (the value of ZARN_THREADS): a whole number from 1 up;
// anything else (unset, empty, zero, negative, not a number) gives `cores`, itself at
// least 1. Counts above 1024 are cut to 1024.
int threads_from_text(const char* text, int cores);

// threads_from_text of ZARN_THREADS and this machine's core count.
int search_threads();

}  // namespace kz
