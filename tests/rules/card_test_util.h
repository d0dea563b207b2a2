#pragma once
// Shared helpers for the card tests: hands from readable strings.
#include <string>
#include <vector>

#include "rules/meld.h"
#include "rules/notation.h"

namespace rummy::test {

// Cards of `result`'s group in display order, as notation.
inline std::string displayText(const std::vector<CardValue*>& sorted, const MeldResult& result) {
    std::string s;
    for (int p = 0; p < static_cast<int>(sorted.size()); ++p) {
        if (p) s += ' ';
        s += cardText(*sorted[result.display.at(p)]);
    }
    return s;
}

}  // namespace rummy::test
