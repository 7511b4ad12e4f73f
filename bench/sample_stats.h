#pragma once
#include <vector>

namespace zirk::bench {

struct SampleStats {
    double Min = 0;
    double Median = 0;
    double P99 = 0;
    double P999 = 0;
    double Max = 0;
    double Mean = 0;
};

// Order statistics of the samples (reordered in place); all zero when there are none.
SampleStats Summarise(std::vector<double>& samples);

}  // namespace zirk::bench
