// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuardrailSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace nestwise::chance {

namespace {

constexpr std::int64_t kMostCents = std::int64_t{1} << 56; // beyond any balance's reach

// One chance of a guardrail search: the bracket of whole cents that closes on the largest
// withdrawal at which at least `need` of the trials last.
struct GuardrailLevel {
    std::int64_t need;
    std::int64_t seed;                              // the first withdrawal tried
    std::int64_t step;                              // how far to widen the bracket next
    int precision;                                  // closed within lo / precision (0: a cent)
    std::int64_t lo = 0;                            // cents: lasts in at least `need` trials
    std::int64_t hi = -1;                           // cents: lasts in fewer; -1 while not found
    bool counted = false;                           // lo was counted, not taken
    bool tried = false;                             // seed was counted
    double above = 0;                               // how many more than needed last at lo
    double below = 0;                               // how many fewer at hi (negative)
    int side = 0;                                   // the end the last count moved
    std::int64_t mark = 0;                          // the bracket's width when last halved
    int slow = 0;                                   // counts since then
    int firstOut = std::numeric_limits<int>::max(); // the first trial out at hi
    std::vector<std::uint8_t> loLasts, hiLasts;     // whether each trial counted lasts there

    bool open() const {
        if (hi < 0) return lo < kMostCents;
        const std::int64_t within = precision ? std::max<std::int64_t>(1, lo / precision) : 1;
        return hi - lo > within;
    }

    // The next withdrawal to count.
    std::int64_t probe() const {
        if (!tried) return seed;
        if (hi < 0) return std::min(kMostCents, lo + step);
        const std::int64_t half = lo + (hi - lo) / 2;
        if (!counted) return hi - step > lo ? hi - step : half;
        if (slow >= 2) return half;
        // Where the counts at the ends, taken as a straight line, cross need - 1/2.
        const double at = static_cast<double>(hi - lo) * above / (above - below);
        return std::clamp(lo + static_cast<std::int64_t>(at), lo + 1, hi - 1);
    }

    void count(std::int64_t at, int lasted, int out) {
        tried = true;
        const double off = lasted - (static_cast<double>(need) - 0.5);
        const bool bracketed = hi >= 0 && counted;
        if (lasted >= need) {
            if (hi < 0) step *= 2;
            lo = at;
            counted = true;
            above = off;
            // Illinois: the end that stays twice running counts for half.
            if (side > 0) below /= 2;
            side = 1;
        } else {
            if (!counted) step *= 2;
            hi = at;
            firstOut = out;
            below = off;
            if (side < 0) above /= 2;
            side = -1;
        }
        if (hi < 0 || !counted) return;
        const std::int64_t width = hi - lo;
        if (!bracketed || 2 * width <= mark) {
            mark = width;
            slow = 0;
        } else {
            ++slow;
        }
    }
};

// Where a level is bracketed by two counts over `ids`, the trials whose outcome differs at its
// ends, the others taken to keep theirs in between, close it by halving: the ends found so are
// only candidates, for a count over all the trials to confirm. Every level marked in `wanted`
// closes at once, one count of the changing trials of them all for `depth` halvings: each
// count takes every withdrawal those halvings could try, so that many threads have work
// enough between counts, and the halvings come out the same at any depth. ends[i] gets level
// i's candidates. False when cancelled.
bool closeOnChanging(const std::vector<GuardrailLevel>& levels, const std::vector<char>& wanted,
                     const std::vector<int>& ids, int depth, const GuardrailCount& count,
                     std::vector<std::pair<std::int64_t, std::int64_t>>& ends) {
    struct Closing {
        std::size_t level;
        std::vector<int> changing;
        std::int64_t base; // the trials that last at both ends
        std::int64_t a, b;
        std::vector<std::int64_t> mids; // the withdrawals counted, in order
        std::size_t first;              // where their counts start
    };
    std::vector<Closing> closing;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!wanted[i]) continue;
        const GuardrailLevel& l = levels[i];
        Closing c{i, {}, 0, l.lo, l.hi, {}, 0};
        for (std::size_t t = 0; t < ids.size(); ++t) {
            if (l.loLasts[t] != l.hiLasts[t])
                c.changing.push_back(ids[t]);
            else
                c.base += l.loLasts[t];
        }
        closing.push_back(std::move(c));
    }
    auto within = [&](const GuardrailLevel& l, std::int64_t a) {
        return l.precision ? std::max<std::int64_t>(1, a / l.precision) : 1;
    };
    // The middles the next `steps` halvings of [a, b] could take.
    auto middles = [&](const GuardrailLevel& l, std::int64_t a, std::int64_t b, int steps,
                       std::vector<std::int64_t>& out, auto& self) -> void {
        if (steps == 0 || b - a <= within(l, a)) return;
        const std::int64_t mid = a + (b - a) / 2;
        out.push_back(mid);
        self(l, a, mid, steps - 1, out, self);
        self(l, mid, b, steps - 1, out, self);
    };
    for (;;) {
        std::vector<double> ws;
        std::vector<int> trials;
        std::vector<int> pairs;
        for (Closing& c : closing) {
            c.mids.clear();
            c.first = ws.size();
            middles(levels[c.level], c.a, c.b, depth, c.mids, middles);
            for (std::int64_t mid : c.mids) {
                for (int t : c.changing) {
                    trials.push_back(t);
                    pairs.push_back(static_cast<int>(ws.size()));
                }
                ws.push_back(static_cast<double>(mid) / 100);
            }
        }
        if (ws.empty()) break;
        const GuardrailCounts got = count(ws, trials, false, &pairs);
        if (got.lasted.empty()) return false;
        for (Closing& c : closing) {
            const GuardrailLevel& l = levels[c.level];
            for (int step = 0; step < depth && c.b - c.a > within(l, c.a); ++step) {
                const std::int64_t mid = c.a + (c.b - c.a) / 2;
                const auto k = static_cast<std::size_t>(
                    std::find(c.mids.begin(), c.mids.end(), mid) - c.mids.begin());
                if (c.base + got.lasted[c.first + k] >= l.need)
                    c.a = mid;
                else
                    c.b = mid;
            }
        }
    }
    for (const Closing& c : closing)
        ends[c.level] = {c.a, c.b};
    return true;
}

// A bracket this narrow (a share of its low end) changes in few enough trials, by and large
// all of them those whose outcome differs at its ends, to close on them alone. So does the
// bracket of the worst case at any width: its ends differ in a trial or a few, too few for
// the counts to say where in it the change lies, and those trials are the likely ones.
constexpr std::int64_t kNarrow = 300;

// Narrows every level at once, one count over `ids` per round at each level's probes. With
// `changing`, a level bracketed by two counts closes on the trials that change within it and
// has its new ends confirmed by the next count. False when cancelled.
bool narrowLevels(std::vector<GuardrailLevel>& levels, const std::vector<int>& ids, bool changing,
                  int depth, const GuardrailCount& count) {
    const std::size_t m = ids.size();
    for (;;) {
        std::vector<std::pair<std::int64_t, std::int64_t>> ends(levels.size(), {-1, -1});
        std::vector<char> closes(levels.size(), 0);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const GuardrailLevel& l = levels[i];
            closes[i] = l.open() && changing && l.hi >= 0 && l.counted && !l.loLasts.empty() &&
                        ((l.hi - l.lo) * kNarrow <= l.lo || l.need == static_cast<std::int64_t>(m));
        }
        if (!closeOnChanging(levels, closes, ids, depth, count, ends)) return false;
        std::vector<std::int64_t> cents;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const GuardrailLevel& l = levels[i];
            if (!l.open()) continue;
            if (closes[i]) {
                if (ends[i].first != l.lo) cents.push_back(ends[i].first);
                if (ends[i].second != l.hi) cents.push_back(ends[i].second);
            } else {
                cents.push_back(l.probe());
            }
        }
        if (cents.empty()) return true;
        std::sort(cents.begin(), cents.end());
        cents.erase(std::unique(cents.begin(), cents.end()), cents.end());
        std::vector<double> ws(cents.size());
        for (std::size_t i = 0; i < cents.size(); ++i)
            ws[i] = static_cast<double>(cents[i]) / 100;
        const GuardrailCounts counts = count(ws, ids, changing, nullptr);
        if (counts.lasted.empty()) return false;
        auto update = [&](GuardrailLevel& l, std::int64_t at) {
            const auto i = static_cast<std::size_t>(
                std::lower_bound(cents.begin(), cents.end(), at) - cents.begin());
            const int lasted = counts.lasted[i];
            l.count(at, lasted, counts.firstOut[i]);
            if (!changing) return lasted >= l.need;
            const auto row = counts.lasts.begin() + static_cast<std::ptrdiff_t>(i * m);
            (lasted >= l.need ? l.loLasts : l.hiLasts)
                .assign(row, row + static_cast<std::ptrdiff_t>(m));
            return lasted >= l.need;
        };
        for (std::size_t i = 0; i < levels.size(); ++i) {
            GuardrailLevel& l = levels[i];
            if (!l.open()) continue;
            const auto [a, b] = ends[i];
            if (a < 0) {
                update(l, l.probe());
                continue;
            }
            // a lasting in enough trials, then b failing, close the level; else the end that
            // did not hold narrows it.
            if (a != l.lo && !update(l, a)) continue;
            if (b != l.hi) update(l, b);
        }
    }
}

// The trials of the estimate: every stride-th, a few hundred in all.
constexpr int kEstimateTrials = 400;

} // namespace

bool SearchGuardrails(ChanceResult& r, double firstWithdrawal, int n, int depth,
                      const GuardrailCount& count, int& worstTrial) {
    const int chances[7] = {kChances[0], kChances[1], kChances[2], kChances[3], 100, 99, 1};
    auto levelsFor = [&](int trials, const std::int64_t* seeds, bool estimated, int precision) {
        std::vector<GuardrailLevel> levels;
        for (int i = 0; i < 7; ++i) {
            GuardrailLevel l;
            l.need = (static_cast<std::int64_t>(chances[i]) * trials + 99) / 100;
            l.seed = std::clamp<std::int64_t>(seeds[i], 1, kMostCents);
            // From the tested withdrawal, by doubling; from an estimate, by a thirty-second of
            // it, doubling.
            l.step = estimated ? std::max<std::int64_t>(1, l.seed / 32) : l.seed;
            l.precision = i >= 5 ? 200 : precision;
            levels.push_back(l);
        }
        return levels;
    };
    const auto start = std::max<std::int64_t>(1, std::llround(firstWithdrawal * 100));
    std::int64_t seeds[7];
    std::fill(std::begin(seeds), std::end(seeds), start);
    const int stride = n / kEstimateTrials;
    if (stride >= 4) {
        std::vector<int> some;
        for (int t = 0; t < n; t += stride)
            some.push_back(t);
        std::vector<GuardrailLevel> rough =
            levelsFor(static_cast<int>(some.size()), seeds, false, 1000);
        if (!narrowLevels(rough, some, false, depth, count)) return false;
        for (int i = 0; i < 7; ++i)
            seeds[i] = rough[static_cast<std::size_t>(i)].lo;
    }
    std::vector<int> all(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t)
        all[static_cast<std::size_t>(t)] = t;
    std::vector<GuardrailLevel> levels = levelsFor(n, seeds, stride >= 4, 0);
    if (!narrowLevels(levels, all, true, depth, count)) return false;
    // A level no withdrawal brings down (no retirement years) has no figure, as a trial with
    // no limit of its own gives none under the other rules.
    for (GuardrailLevel& l : levels)
        if (l.lo >= kMostCents) l.lo = 0;
    worstTrial = levels[4].firstOut;
    for (int i = 0; i < 4; ++i)
        r.sustainable[i] = static_cast<double>(levels[static_cast<std::size_t>(i)].lo) / 100;
    r.worst = static_cast<double>(levels[4].lo) / 100;
    const std::int64_t from = levels[5].lo;
    const std::int64_t to = std::max(from, levels[6].lo);
    // Whole cents, evenly spread: the k-th is from + (to - from) k / 98, rounded down.
    std::vector<double> ws(99);
    for (int k = 0; k < 99; ++k) {
        const std::int64_t cent = from + (to - from) * k / 98;
        ws[static_cast<std::size_t>(k)] = static_cast<double>(cent) / 100;
    }
    const GuardrailCounts counts = count(ws, all, false, nullptr);
    if (counts.lasted.empty()) return false;
    for (std::size_t k = 0; k < ws.size(); ++k)
        r.curve.push_back({ws[k], 100.0 * counts.lasted[k] / n});
    return true;
}

} // namespace nestwise::chance
