/*
 * Sorts the samples in place once and then picks each order statistic by index, leaving the
 * caller's vector in ascending order.
 */
#include "bench/sample_stats.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace zirk::bench {

SampleStats Summarise(std::vector<double>& samples) {
    SampleStats stats;
    if (samples.empty()) return stats;
    std::sort(samples.begin(), samples.end());
    const size_t count = samples.size();
    stats.Min = samples.front();
    stats.Median = samples[count / 2];
    // Integer division picks the index: 200 samples give 198, and one sample gives 0.
    stats.P99 = samples[std::min(count - 1, count * 99 / 100)];
    stats.P999 = samples[std::min(count - 1, count * 999 / 1000)];
    stats.Max = samples.back();
    stats.Mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(count);
    return stats;
}

}  // namespace zirk::bench
