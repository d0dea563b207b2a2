/*
 * Shortens a coin amount to a figure in thousands (K), lakhs (L) or crores (Cr), picked by its
 * size.
 */
#include "ui/coin_text.h"

#include <cmath>
#include <cstdio>

namespace rummy {

namespace {
// A float quotient rounded to two decimals, without trailing zeros ("1.5", "12.5", "100").
std::string twoDecimals(float q) {
    const double r = std::round(static_cast<double>(q) * 100.0) / 100.0;
    char buf[64];
    // The point, printed even for whole numbers, stops the zero stripping: 100.00 ends as 100, not
    // 1.
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

std::string GetStringFromCoin(std::int64_t pcoins) {
    if (pcoins <= 1000) return "$ " + std::to_string(pcoins);
    // Rounding can reach the next round figure: 99999 gives 99.999 and reads "$ 100 K".
    if (pcoins <= 99999) return "$ " + twoDecimals(static_cast<float>(pcoins) / 1000.0f) + " K";
    if (pcoins <= 9999999) return "$ " + twoDecimals(static_cast<float>(pcoins) / 100000.0f) + " L";
    return "$ " + twoDecimals(static_cast<float>(pcoins) / 10000000.0f) + " Cr";
}

}  // namespace rummy
