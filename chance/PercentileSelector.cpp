// SPDX-License-Identifier: GPL-3.0-or-later
#include "PercentileSelector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <numeric>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace nestwise::chance {

std::uint64_t keyOf(double x) {
    const auto u = std::bit_cast<std::uint64_t>(x + 0.0); // -0.0 + 0.0 is +0.0
    return (u >> 63) ? ~u : u | (std::uint64_t{1} << 63);
}

double valueOf(std::uint64_t k) {
    return std::bit_cast<double>((k >> 63) ? k & ~(std::uint64_t{1} << 63) : ~k);
}

namespace {

constexpr std::uint64_t kLastKey = ~std::uint64_t{0};
// Rows in the sample at most: enough that a bracket five standard errors wide either side
// holds a few percent of the rows, which the cells then split finely.
constexpr std::size_t kSampleMost = 4096;
constexpr std::size_t kCellsMost = 4096;
// At least this many cells, so that even a tiny bound narrows a range by 4 bits a pass.
constexpr std::size_t kCellsLeast = 16;

// Room for `count` doubles, left unset, on huge pages where the system offers them: the balances
// of 10,000 long trials fill 32 MiB, which in small pages costs thousands of page faults, more
// than the selection itself.
double* unsetDoubles(std::size_t count) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t bytes = (count * sizeof(double) + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, std::max(bytes, kHuge));
    if (!p) throw std::bad_alloc();
#ifdef __linux__
    (void)madvise(p, bytes, MADV_HUGEPAGE); // only advice: small pages work as well
#endif
    return static_cast<double*>(p);
}

} // namespace

void PercentileSelector::Free::operator()(double* p) const {
    std::free(p);
}

PercentileSelector::PercentileSelector(int columns, std::size_t rows,
                                       std::vector<std::uint64_t> ranks, std::size_t memoryBound)
    : m_columns(columns), m_rows(rows), m_ranks(std::move(ranks)),
      m_keepAll(rows * static_cast<std::size_t>(columns) * sizeof(double) <= memoryBound) {
    const std::size_t cols = static_cast<std::size_t>(columns);
    const std::size_t targets = cols * m_ranks.size();
    m_targets.resize(targets);
    for (std::size_t t = 0; t < targets; ++t)
        m_targets[t].rank = m_ranks[t % m_ranks.size()];
    if (m_keepAll) {
        m_kept.reset(unsetDoubles(rows * cols)); // every value is written by the pass
        return;
    }
    // A quarter of the bound each for the sample, the cells and the collected values.
    const std::size_t quarter = memoryBound / 4;
    const std::size_t sample =
        std::min({rows, kSampleMost, quarter / (cols * sizeof(std::uint64_t))});
    for (std::size_t i = 0; i < sample; ++i)
        m_sampleRows.push_back(i * rows / sample);
    m_sample.resize(sample * cols);
    if (targets) {
        m_cellsEach =
            std::clamp(quarter / (targets * sizeof(std::uint32_t)), kCellsLeast, kCellsMost);
        m_collectMost = std::max<std::size_t>(1, quarter / (targets * sizeof(std::uint64_t)));
    }
}

PercentileSelector::~PercentileSelector() = default;

void PercentileSelector::Ends::add(const Ends& e) {
    if (e.least < least) {
        least = e.least;
        leastCount = e.leastCount;
    } else if (e.least == least) {
        leastCount += e.leastCount;
    }
    if (e.most > most) {
        most = e.most;
        mostCount = e.mostCount;
    } else if (e.most == most) {
        mostCount += e.mostCount;
    }
}

void PercentileSelector::addSample(std::size_t i, const double* row) {
    const std::size_t s = m_sampleRows.size();
    for (std::size_t c = 0; c < static_cast<std::size_t>(m_columns); ++c)
        m_sample[c * s + i] = keyOf(row[c]);
}

void PercentileSelector::startPasses() {
    if (m_keepAll) return;
    const std::size_t s = m_sampleRows.size();
    const std::size_t perColumn = m_ranks.size();
    for (std::size_t c = 0; c < static_cast<std::size_t>(m_columns); ++c) {
        const auto first = m_sample.begin() + static_cast<std::ptrdiff_t>(c * s);
        std::sort(first, first + static_cast<std::ptrdiff_t>(s));
        if (s == 0) continue; // every range stays the whole of the keys
        for (std::size_t i = 0; i < perColumn; ++i) {
            Target& t = m_targets[c * perColumn + i];
            // Where the rank falls in the sample, give or take five standard errors.
            const double p =
                m_rows > 1 ? static_cast<double>(t.rank) / static_cast<double>(m_rows - 1) : 0;
            const double at = p * static_cast<double>(s - 1);
            const double margin = 5 * std::sqrt(static_cast<double>(s) * p * (1 - p)) + 2;
            const double from = std::floor(at - margin);
            const double to = std::ceil(at + margin);
            const auto f = first + static_cast<std::ptrdiff_t>(std::max(0.0, from));
            const auto e =
                first + static_cast<std::ptrdiff_t>(std::min(to, static_cast<double>(s - 1)));
            t.lo = from < 0 ? 0 : *f;
            t.hi = to > static_cast<double>(s - 1) ? kLastKey : *e;
            // Past a run at the bracket's foot, such as the zeros of trials that ran out.
            const auto past = std::upper_bound(f, e + 1, *f);
            t.origin = from < 0 || past > e ? *f : *past;
            t.top = *e;
        }
    }
    m_sample = {};
    layOutCells();
}

// Gives each counting target the cells that split its range, at most m_cellsEach of them.
void PercentileSelector::layOutCells() {
    std::size_t total = 0;
    for (Target& t : m_targets) {
        t.below = t.single = t.low = t.high = 0;
        t.ends = {};
        t.cells = 0;
        if (t.mode != Mode::Count || t.origin == t.top) continue;
        const std::uint64_t span = t.top - t.origin;
        t.shift = 0;
        while ((span >> t.shift) >= m_cellsEach)
            ++t.shift;
        t.cells = static_cast<std::size_t>(span >> t.shift) + 1;
        t.cellBase = total;
        total += t.cells;
    }
    m_cells = std::make_unique<std::atomic<std::uint32_t>[]>(total);
    for (std::size_t i = 0; i < total; ++i)
        m_cells[i].store(0, std::memory_order_relaxed);
}

PercentileSelector::Tally::Tally(PercentileSelector& s) : m_s(&s) {
    if (s.m_keepAll) return;
    m_below.assign(s.m_targets.size(), 0);
    m_single.assign(s.m_targets.size(), 0);
    m_ends.resize(s.m_targets.size());
    m_low.assign(s.m_targets.size(), 0);
    m_high.assign(s.m_targets.size(), 0);
    m_collected.resize(s.m_targets.size());
}

void PercentileSelector::Tally::add(std::size_t row, const double* values) {
    PercentileSelector& s = *m_s;
    const auto cols = static_cast<std::size_t>(s.m_columns);
    if (s.m_keepAll) {
        for (std::size_t c = 0; c < cols; ++c)
            s.m_kept[c * s.m_rows + row] = values[c];
        return;
    }
    const std::size_t perColumn = s.m_ranks.size();
    for (std::size_t c = 0; c < cols; ++c) {
        const std::uint64_t k = keyOf(values[c]);
        for (std::size_t i = c * perColumn; i < (c + 1) * perColumn; ++i) {
            const Target& t = s.m_targets[i];
            switch (t.mode) {
            case Mode::Count:
                if (k < t.lo)
                    ++m_below[i];
                else if (k <= t.hi) {
                    m_ends[i].add(k);
                    if (k < t.origin)
                        ++m_low[i];
                    else if (k > t.top)
                        ++m_high[i];
                    else if (t.cells == 0)
                        ++m_single[i];
                    else
                        s.m_cells[t.cellBase + static_cast<std::size_t>((k - t.origin) >> t.shift)]
                            .fetch_add(1, std::memory_order_relaxed);
                }
                break;
            case Mode::Collect:
                if (k >= t.lo && k <= t.hi) m_collected[i].push_back(k);
                break;
            case Mode::Settled:
                break;
            }
        }
    }
}

void PercentileSelector::merge(Tally&& tally) {
    if (m_keepAll) return;
    std::lock_guard lock(m_mx);
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        Target& t = m_targets[i];
        t.below += tally.m_below[i];
        t.single += tally.m_single[i];
        t.ends.add(tally.m_ends[i]);
        t.low += tally.m_low[i];
        t.high += tally.m_high[i];
        t.collected.insert(t.collected.end(), tally.m_collected[i].begin(),
                           tally.m_collected[i].end());
    }
}

bool PercentileSelector::nextPass() {
    ++m_passes;
    if (m_keepAll) return false;
    bool more = false;
    for (Target& t : m_targets) {
        if (t.mode == Mode::Collect) {
            auto at = t.collected.begin() + static_cast<std::ptrdiff_t>(t.collectRank);
            std::nth_element(t.collected.begin(), at, t.collected.end());
            t.value = valueOf(*at);
            t.mode = Mode::Settled;
            t.collected = {};
            continue;
        }
        if (t.mode != Mode::Count) continue;
        if (t.rank < t.below) {
            // The sample put the bracket too high: the rank lies below it.
            t.hi = t.top = t.lo - 1;
            t.lo = t.origin = 0;
            more = true;
            continue;
        }
        std::uint64_t inside = t.low + t.single + t.high;
        for (std::size_t i = 0; i < t.cells; ++i)
            inside += m_cells[t.cellBase + i].load(std::memory_order_relaxed);
        if (t.rank - t.below >= inside) {
            // The sample put the bracket too low: the rank lies above it.
            t.lo = t.origin = t.hi + 1;
            t.hi = t.top = kLastKey;
            more = true;
            continue;
        }
        const std::uint64_t within = t.rank - t.below;
        if (within < t.ends.leastCount || within >= inside - t.ends.mostCount) {
            t.value = valueOf(within < t.ends.leastCount ? t.ends.least : t.ends.most);
            t.mode = Mode::Settled;
            continue;
        }
        // The part of the range that holds the rank: before the cells, a cell, or after them.
        std::uint64_t under = t.below; // values below the part
        std::uint64_t count = t.low;
        std::uint64_t partLo = t.lo;
        std::uint64_t partHi = t.origin - 1;
        auto next = [&](std::uint64_t c, std::uint64_t from, std::uint64_t to) {
            under += count;
            count = c;
            partLo = from;
            partHi = to;
        };
        if (t.rank >= under + count && t.cells == 0) next(t.single, t.origin, t.top);
        for (std::size_t i = 0; i < t.cells && t.rank >= under + count; ++i) {
            const std::uint64_t from = t.origin + (static_cast<std::uint64_t>(i) << t.shift);
            next(m_cells[t.cellBase + i].load(std::memory_order_relaxed), from,
                 std::min(t.top, from + ((std::uint64_t{1} << t.shift) - 1)));
        }
        if (t.rank >= under + count) next(t.high, t.top + 1, t.hi);
        // Narrowed to the values met, less the runs at their ends (the rank is in neither).
        if (partLo <= t.ends.least) {
            partLo = t.ends.least + 1;
            count -= t.ends.leastCount;
            under += t.ends.leastCount;
        }
        if (partHi >= t.ends.most) {
            partHi = t.ends.most - 1;
            count -= t.ends.mostCount;
        }
        t.lo = t.origin = partLo;
        t.hi = t.top = partHi;
        if (t.lo == t.hi) {
            t.value = valueOf(t.lo);
            t.mode = Mode::Settled;
            continue;
        }
        if (count <= m_collectMost) {
            t.mode = Mode::Collect;
            t.collectRank = t.rank - under;
        } // else the part is narrowed by one more pass
        more = true;
    }
    if (more) layOutCells();
    return more;
}

namespace {

// The value of rank r among the m values at b, whose keys all lie in [least, most]: the keys'
// range is split into 2048 cells, one pass counts the keys in each, a second keeps those of the
// cell that holds the rank; until few are left or they are all one key. Counting and keeping
// take no branch on the values, where a partition mispredicts about every other comparison.
double radixSelect(const double* b, std::size_t m, std::size_t r, std::uint64_t least,
                   std::uint64_t most) {
    constexpr int kBits = 11;
    thread_local std::vector<std::uint64_t> keys;
    keys.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        keys[i] = keyOf(b[i]);
    std::uint64_t base = least;
    std::uint64_t span = most - least;
    while (m > 64) {
        int shift = 0;
        while ((span >> shift) >> kBits)
            ++shift;
        std::uint32_t count[std::size_t{1} << kBits] = {};
        for (std::size_t i = 0; i < m; ++i)
            ++count[(keys[i] - base) >> shift];
        std::size_t cell = 0;
        while (r >= count[cell]) {
            r -= count[cell];
            ++cell;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const std::uint64_t k = keys[i];
            keys[kept] = k;
            kept += ((k - base) >> shift) == cell;
        }
        m = kept;
        base += static_cast<std::uint64_t>(cell) << shift;
        if (shift == 0) return valueOf(base); // one key left
        span = std::min(span - (static_cast<std::uint64_t>(cell) << shift),
                        (std::uint64_t{1} << shift) - 1);
    }
    std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(r),
                     keys.begin() + static_cast<std::ptrdiff_t>(m));
    return valueOf(keys[r]);
}

// The values of [first, first + n) at `rank` (ascending ranks, out[i] for rank[i]), exact: a
// sorted sample of the column brackets each rank between two sample values, one pass counts the
// values below each bracket and gathers those inside, and the rank is then selected among the
// gathered few. A bracket the sample misplaced (rare) falls back to nth_element on the column.
// Either way each result is the column's value at that rank, which is one number whatever the
// method, but for the sign of a zero.
void selectSampled(double* first, std::size_t n, const std::vector<std::uint64_t>& rank,
                   double* out) {
    constexpr std::size_t kSample = 512;
    const std::size_t k = rank.size();
    if (n < 8 * kSample || k > 8) {
        double* from = first;
        for (std::size_t i = 0; i < k; ++i) {
            double* const at = first + rank[i];
            std::nth_element(from, at, first + n);
            out[i] = *at;
            from = at;
        }
        return;
    }
    double sample[kSample];
    for (std::size_t i = 0; i < kSample; ++i)
        sample[i] = first[i * n / kSample + (n / kSample) / 2];
    std::sort(sample, sample + kSample);
    double lo[8], hi[8];
    for (std::size_t j = 0; j < k; ++j) {
        const double p = static_cast<double>(rank[j]) / static_cast<double>(n - 1);
        const double at = p * (kSample - 1);
        const double margin = 3 * std::sqrt(kSample * p * (1 - p)) + 3;
        const double from = std::floor(at - margin);
        const double to = std::ceil(at + margin);
        lo[j] = from < 0 ? -std::numeric_limits<double>::infinity()
                         : sample[static_cast<std::size_t>(from)];
        hi[j] = to > kSample - 1 ? std::numeric_limits<double>::infinity()
                                 : sample[static_cast<std::size_t>(to)];
    }
    thread_local std::vector<double> bag;
    std::size_t below[8] = {};
    std::size_t count[8] = {};
    std::size_t start[8] = {};
    bool apart = true; // the brackets in order, none overlapping the next
    for (std::size_t j = 1; j < k; ++j)
        apart = apart && hi[j - 1] < lo[j];
    if (apart) {
        // One branch-free pass: a value's place among the brackets' ends is the number of ends
        // at or below it (an odd place is inside a bracket); it is counted there, and written
        // to its bracket's next slot, or to a spare slot between brackets.
        std::size_t capacity[8];
        std::size_t at = 0;
        for (std::size_t j = 0; j < k; ++j) {
            // A bracket never holds more than its share of the sample's spacing allows, but
            // a column of equal values fills one: each gets room for the whole column.
            capacity[j] = n;
            start[j] = at;
            at += capacity[j];
        }
        bag.resize(at + 1);
        double* const spare = bag.data() + at;
        std::size_t place[17] = {};
        double* slot[17];
        for (std::size_t i = 0; i <= 2 * k; ++i)
            slot[i] = i % 2 ? bag.data() + start[i / 2] : spare;
        const std::size_t ends = 2 * k;
        double edge[16];
        for (std::size_t j = 0; j < k; ++j) {
            edge[2 * j] = lo[j];
            edge[2 * j + 1] = hi[j];
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double v = first[i];
            std::size_t p = 0;
            for (std::size_t e = 0; e < ends; e += 2)
                p += static_cast<std::size_t>(v >= edge[e]) +
                     static_cast<std::size_t>(v > edge[e + 1]);
            const std::size_t inside = p & 1;
            slot[p][inside * place[p]] = v;
            ++place[p];
        }
        std::size_t under = 0;
        for (std::size_t j = 0; j < k; ++j) {
            under += place[2 * j];
            below[j] = under;
            count[j] = place[2 * j + 1];
            under += count[j];
        }
    } else {
        bag.resize(k * n + 1);
        for (std::size_t j = 0; j < k; ++j) {
            // Branch-free: every value goes to the bag's next slot, which moves on only when
            // the value is inside the bracket [lo, hi].
            start[j] = j * n;
            double* const b = bag.data() + start[j];
            const double l = lo[j];
            const double h = hi[j];
            std::size_t under = 0;
            std::size_t c = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double v = first[i];
                under += v < l;
                b[c] = v;
                c += (v >= l) & (v <= h);
            }
            below[j] = under;
            count[j] = c;
        }
    }
    for (std::size_t j = 0; j < k; ++j) {
        if (rank[j] < below[j] || rank[j] - below[j] >= count[j]) {
            std::nth_element(first, first + rank[j], first + n);
            out[j] = first[rank[j]];
            continue;
        }
        // The runs of values equal to either end (the zeros of trials that ran out fill whole
        // brackets) settle a rank in them at once, and stay out of the selection.
        double* const b = bag.data() + start[j];
        const double l = lo[j];
        const double h = hi[j];
        // Past the values at the low end and those strictly inside lie those at the high end.
        std::size_t atLo = 0;
        std::size_t inner = 0;
        for (std::size_t i = 0; i < count[j]; ++i) {
            const double v = b[i];
            atLo += v == l;
            b[inner] = v;
            inner += (v > l) & (v < h);
        }
        const std::size_t r = rank[j] - below[j];
        if (r < atLo) {
            out[j] = l;
        } else if (r >= atLo + inner) {
            out[j] = h;
        } else {
            out[j] = radixSelect(b, inner, r - atLo, keyOf(l), keyOf(h));
        }
    }
}

} // namespace

void PercentileSelector::selectKept(int begin, int end) {
    // The ranks in ascending order: a bracket's fallback leaves the column partly ordered.
    std::vector<std::size_t> order(m_ranks.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return m_ranks[a] < m_ranks[b]; });
    std::vector<std::uint64_t> ascending;
    ascending.reserve(order.size());
    for (std::size_t i : order)
        ascending.push_back(m_ranks[i]);
    std::vector<double> got(order.size());
    for (int c = begin; c < end; ++c) {
        double* const first = m_kept.get() + static_cast<std::size_t>(c) * m_rows;
        selectSampled(first, m_rows, ascending, got.data());
        for (std::size_t j = 0; j < order.size(); ++j)
            m_targets[static_cast<std::size_t>(c) * m_ranks.size() + order[j]].value = got[j] + 0.0;
    }
}

double PercentileSelector::value(int column, int i) const {
    return m_targets[static_cast<std::size_t>(column) * m_ranks.size() +
                     static_cast<std::size_t>(i)]
        .value;
}

} // namespace nestwise::chance
