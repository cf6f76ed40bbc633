// Small helpers the benchmarks share.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

namespace benchutil {

// CPU time (user and system) of the calling thread.
inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The middle value of the rounds (the upper one of an even count); `v` is not empty.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace benchutil
