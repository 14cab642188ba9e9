#pragma once

// Summary of how far pauses ended from their asked time.

#include <vector>

namespace bench {

struct ErrorStats {
    int count = 0;
    double median_abs_ms = 0;  // median of |error|
    double max_abs_ms = 0;     // largest |error|
    double earliest_ms = 0;    // most negative error (a pause that ended early), or 0
    double latest_ms = 0;      // most positive error, or 0
};

// errors_ms: ended minus asked, one per pause; empty gives all zeros.
ErrorStats Summarise(std::vector<double> errors_ms);

}  // namespace bench
