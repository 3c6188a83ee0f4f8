// SPDX-License-Identifier: GPL-3.0-or-later
// The year steps of the chance-of-lasting trials, for K trials side by side: each array holds
// one value per trial, and every loop runs over the trials innermost, so that the compiler
// can put them into vector registers. The arithmetic of each trial is the engine's own year
// step, operation for operation (StepSavingYear and StepRetirementYear), so a trial gives the
// same bits whether it runs alone, in a block, or through the engine; the chance library is
// compiled without contracting a multiply and an add into one, as the engine is on a baseline
// x86-64. K = 1 is the scalar step. Inline, with no watcher and nothing allocated.
#pragma once

#include <cmath>

namespace nestwise::chance {

// The monthly growth that compounds to a yearly rate, as the savings projection finds it.
inline double SavingGrowth(double yearlyRate) {
    return std::pow(1 + yearlyRate, 0.08333333333333333) - 1;
}

// One year of saving for K trials: the same deposit on the deposit months, each trial's own
// monthly growth, and each trial's tax on the year's interest after the twelfth month.
template <int K>
inline void SavingYears(double* __restrict balance, double deposit, const bool (&depositMonth)[13],
                        const double* __restrict growth, const double* __restrict taxRate) {
    double interest[K];
    for (int k = 0; k < K; ++k)
        interest[k] = 0;
    for (int m = 1; m <= 12; ++m) {
        const bool in = depositMonth[m];
        for (int k = 0; k < K; ++k) {
            double b = balance[k];
            if (in) b = b + deposit;
            interest[k] = interest[k] + b * growth[k];
            balance[k] = b * (1 + growth[k]);
        }
    }
    for (int k = 0; k < K; ++k)
        balance[k] = balance[k] - interest[k] * taxRate[k];
}

// One year of retirement for K trials: each month the balance earns the trial's monthly rate,
// loses the tax on that interest where the plan taxes interest, then pays the trial's
// withdrawal. months[m - 1][k] gets the balance after month m.
template <int K>
inline void RetirementYears(double* __restrict balance, const double* __restrict withdrawal,
                            const double* __restrict monthlyRate, const double* __restrict taxRate,
                            bool taxesOnInterest, double (*__restrict months)[K]) {
    for (int m = 0; m < 12; ++m) {
        for (int k = 0; k < K; ++k) {
            double b = balance[k];
            const double interest = monthlyRate[k] * b;
            b = b + interest;
            if (taxesOnInterest) b = b - taxRate[k] * interest;
            b = b - withdrawal[k];
            balance[k] = b;
            months[m][k] = b;
        }
    }
}

// Whether a balance has run out: below zero once rounded to the cent. The same as
// std::round(b * 100) < 0 for every double, NaN included (false): rounding half away from zero
// gives a negative whole number exactly when b * 100 is at most -0.5, and b * 100 is the same
// product in both.
inline bool RunsOut(double b) {
    return b * 100 <= -0.5;
}

} // namespace nestwise::chance
