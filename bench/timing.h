// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Wall-clock timing with the monotonic clock; figures are medians of repetitions.

#include <algorithm>
#include <chrono>
#include <vector>

namespace kalvimbra::bench {

template <class Action> double Chronometre(Action&& action) {
    const auto debut = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

inline double Mediane(std::vector<double> valeurs) {
    if (valeurs.empty())
        return 0;
    std::sort(valeurs.begin(), valeurs.end());
    const size_t milieu = valeurs.size() / 2;
    return valeurs.size() % 2 ? valeurs[milieu] : (valeurs[milieu - 1] + valeurs[milieu]) / 2;
}

} // namespace kalvimbra::bench
