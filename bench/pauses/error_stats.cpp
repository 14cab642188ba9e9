/*
 * Reduces signed errors to the median and maximum of their sizes, plus the signed extremes.
 */
#include "pauses/error_stats.h"

#include <algorithm>
#include <cmath>

namespace bench {

ErrorStats Summarise(std::vector<double> errors_ms) {
    ErrorStats stats;
    stats.count = static_cast<int>(errors_ms.size());
    if (errors_ms.empty()) {
        return stats;
    }
    const auto [low, high] = std::minmax_element(errors_ms.begin(), errors_ms.end());
    // Zero bounds both extremes: errors of 2 and 5 give earliest 0, latest 5.
    stats.earliest_ms = std::min(0.0, *low);
    stats.latest_ms = std::max(0.0, *high);

    std::vector<double> sizes(errors_ms.size());
    std::transform(errors_ms.begin(), errors_ms.end(), sizes.begin(),
                   [](double e) { return std::fabs(e); });
    std::sort(sizes.begin(), sizes.end());
    const std::size_t middle = sizes.size() / 2;
    // Errors -3, 1, 2, 8 sort by size to 1, 2, 3, 8, giving 2.5.
    stats.median_abs_ms =
        sizes.size() % 2 == 1 ? sizes[middle] : (sizes[middle - 1] + sizes[middle]) / 2;
    stats.max_abs_ms = sizes.back();
    return stats;
}

}  // namespace bench
