// SPDX-License-Identifier: GPL-3.0-or-later
// Under guardrails a trial's balance is not affine in the first withdrawal, and a larger one can
// last where a smaller one does not (a cut it triggers saves it). The withdrawal that lasts in
// c % of the trials is then found over the whole set of trials as a bracket of whole cents
// [lo, lo + 0.01] in which at least c % last at lo and fewer at lo + 0.01; lo is the figure.
// The bracket starts from an estimate, the same search over an evenly spread few hundred of
// the trials, is widened from it until it holds the change, and is narrowed by interpolating
// on the counts at its ends (with a halving whenever that does not halve it fast enough).
// Once narrow, it closes on the trials whose outcome differs at its ends alone, the others
// taken to keep theirs in between; the ends so found are candidates only, kept once a count
// over all trials bears them out, and otherwise narrow the bracket as any count does. 0 is
// taken to last, at least for every trial that does not run out while saving. All chances
// are narrowed at once, one pass over the trials counting every withdrawal still in question.
// The curve then counts, in one more pass, 99 withdrawals evenly spread between those of
// 99 % and of 1 % (found only to half a percent: they set its range, no figure).
#pragma once

#include "Chance.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace nestwise::chance {

// What a count over the trials found.
struct GuardrailCounts {
    std::vector<int> lasted;         // per withdrawal, the trials that last; empty when cancelled
    std::vector<int> firstOut;       // per withdrawal, the first trial that runs out (n: none)
    std::vector<std::uint8_t> lasts; // when asked: per withdrawal, per trial, whether it lasts
};

// count(ws, ids, each, pairs): the trials of `ids` that last at each withdrawal of `ws` (with
// `each`, whether each does; with `pairs`, each trial at its own one), or nothing when
// cancelled.
using GuardrailCount =
    std::function<GuardrailCounts(const std::vector<double>& ws, const std::vector<int>& ids,
                                  bool each, const std::vector<int>* pairs)>;

// The sustainable withdrawals, the worst case and the curve under guardrails, into r, from
// the counts, starting from the tested first withdrawal. A level closing on its changing trials
// halves `depth` times a count. worstTrial gets the first trial out a cent above the worst case.
// False when cancelled.
bool SearchGuardrails(ChanceResult& r, double firstWithdrawal, int n, int depth,
                      const GuardrailCount& count, int& worstTrial);

} // namespace nestwise::chance
