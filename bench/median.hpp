#pragma once
// Order statistics of a benchmark's own samples (per-frame times, per-batch ratios).

#include <algorithm>
#include <cstddef>
#include <vector>

namespace rr::bench {

// The sample at fraction `p` (0..1) of the sorted samples; 0 when there are none.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

inline double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

}  // namespace rr::bench
