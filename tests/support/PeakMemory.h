#pragma once
// Peak resident set of this process so far, in kB (the benchmarks' memory
// figure).
#include <sys/resource.h>

inline long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
