// Peak resident memory of the benchmark process over a stretch of work:
// start() resets the kernel's high-water mark to the present size, and
// extraMb() is the peak since then less the size at start(). Memory the
// allocator kept from earlier work is given back first.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

class PeakMemory {
 public:
  void start() {
    malloc_trim(0);  // memory freed before would otherwise be reused unseen
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    before_ = statusKb("VmRSS:");
  }
  double extraMb() const { return static_cast<double>(statusKb("VmHWM:") - before_) / 1024.0; }

  // A figure in kB from /proc/self/status ("VmRSS:", "VmHWM:").
  static long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
  }

 private:
  long before_ = 0;
};
