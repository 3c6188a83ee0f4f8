// SPDX-License-Identifier: GPL-3.0-or-later
#include "PercentileSelector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nestwise::chance {

std::uint64_t keyOf(double x) {
    const auto u = std::bit_cast<std::uint64_t>(x + 0.0); // -0.0 + 0.0 is +0.0
    // Negative: every bit flipped; otherwise the sign bit set. Without a branch, as the sign of
    // a column's values need not be predictable.
    const auto flip = static_cast<std::uint64_t>(static_cast<std::int64_t>(u) >> 63);
    return u ^ (flip | (std::uint64_t{1} << 63));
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

constexpr std::size_t kHuge = std::size_t{2} << 20;

// The bytes kept for `count` doubles: whole huge pages.
std::size_t keptBytes(std::size_t count) {
    return std::max(kHuge, (count * sizeof(double) + kHuge - 1) / kHuge * kHuge);
}

// The kept balances of the last run, held for the next. A person runs again after changing an
// entry; without it, each run of 10,000 long trials would map 32 MiB, fault it in page by page
// and hand it back to the system, which on many cores costs more than the selection itself.
// One buffer at most, never above the keep-all bound; a run that needs its memory bound for
// something else gives it back first (PercentileSelector::releaseSpare).
struct Spare {
    std::mutex mx;
    void* p = nullptr;
    std::size_t bytes = 0;
    ~Spare() { std::free(p); }
};
Spare& spare() {
    static Spare s;
    return s;
}

// Room for `count` doubles, left unset: the spare when it fits without wasting more than half of
// itself, else new memory on huge pages where the system offers them.
double* unsetDoubles(std::size_t count) {
    const std::size_t bytes = keptBytes(count);
    void* unused = nullptr;
    {
        Spare& s = spare();
        std::lock_guard lock(s.mx);
        if (s.p && s.bytes >= bytes && s.bytes / 2 <= bytes) {
            void* p = s.p;
            s.p = nullptr;
            return static_cast<double*>(p);
        }
        unused = std::exchange(s.p, nullptr);
    }
    std::free(unused);
    void* p = std::aligned_alloc(kHuge, bytes);
    if (!p) throw std::bad_alloc();
#ifdef __linux__
    (void)madvise(p, bytes, MADV_HUGEPAGE); // only advice: small pages work as well
#endif
    return static_cast<double*>(p);
}

} // namespace

void PercentileSelector::Free::operator()(double* p) const {
    Spare& s = spare();
    void* older = nullptr;
    {
        std::lock_guard lock(s.mx);
        older = std::exchange(s.p, p);
        s.bytes = bytes;
    }
    std::free(older);
}

void PercentileSelector::releaseSpare() {
    Spare& s = spare();
    void* p = nullptr;
    {
        std::lock_guard lock(s.mx);
        p = std::exchange(s.p, nullptr);
    }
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
        // Every value is written by the pass.
        m_kept = std::unique_ptr<double[], Free>(unsetDoubles(rows * cols),
                                                 Free{keptBytes(rows * cols)});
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

void PercentileSelector::Tally::add(std::size_t first, std::size_t count, const double* rows,
                                    std::size_t stride) {
    PercentileSelector& s = *m_s;
    if (!s.m_keepAll) {
        for (std::size_t i = 0; i < count; ++i)
            add(first + i, rows + i * stride);
        return;
    }
    // Column by column, a block's values side by side, so that each line of a kept column is
    // written whole at once. Row by row, every row came back to the same line of every column;
    // those lines lie a fixed distance apart, crowd a few sets of the cache and pushed each
    // other out in between.
    const auto cols = static_cast<std::size_t>(s.m_columns);
    double* const into = s.m_kept.get() + first;
    if (count == kBlockRows) {
#ifdef __SSE2__
        if (s.m_rows % kBlockRows == 0 && first % kBlockRows == 0) {
            // Every block fills whole cache lines of its columns: written around the cache,
            // so that a line is not read in first only to be overwritten whole.
            for (std::size_t c = 0; c < cols; ++c) {
                double* const to = into + c * s.m_rows;
                for (std::size_t i = 0; i < kBlockRows; i += 2)
                    _mm_stream_pd(to + i,
                                  _mm_set_pd(rows[(i + 1) * stride + c], rows[i * stride + c]));
            }
            _mm_sfence(); // seen by the selection's threads once the pass is over
            return;
        }
#endif
        for (std::size_t c = 0; c < cols; ++c) {
            double* const to = into + c * s.m_rows;
            // Asked ahead for: this column's line after next, written two blocks on. There are
            // more columns than the hardware follows streams of.
            __builtin_prefetch(to + 2 * kBlockRows, 1);
            for (std::size_t i = 0; i < kBlockRows; ++i)
                to[i] = rows[i * stride + c];
        }
        return;
    }
    for (std::size_t c = 0; c < cols; ++c)
        for (std::size_t i = 0; i < count; ++i)
            into[c * s.m_rows + i] = rows[i * stride + c];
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

// The key of rank r among the m keys at `keys` (which it reorders), all of them in
// [base, base + span]: the range is split into 2048 cells, one pass counts the keys in each,
// a second keeps those of the cell that holds the rank; until few are left or they are all
// one key. Counting and keeping take no branch on the keys, where a partition mispredicts
// about every other comparison.
std::uint64_t radixSelect(std::uint64_t* keys, std::size_t m, std::size_t r, std::uint64_t base,
                          std::uint64_t span) {
    constexpr int kBits = 11;
    while (m > 64) {
        if (span == 0) return base;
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
        if (shift == 0) return base; // one key left
        span = std::min(span - (static_cast<std::uint64_t>(cell) << shift),
                        (std::uint64_t{1} << shift) - 1);
    }
    std::nth_element(keys, keys + r, keys + m);
    return keys[r];
}

constexpr std::uint64_t kZeroKey = std::uint64_t{1} << 63; // keyOf(+0.0) and keyOf(-0.0)

// The cells a kept column's keys are counted in: kCount cells of 2^shift keys each from
// `base`, and one (kOutside) for the keys above them and below base alike, which are told apart
// by counting those below base.
struct Cells {
    static constexpr int kBits = 11;
    static constexpr std::size_t kCount = std::size_t{1} << kBits;
    static constexpr std::size_t kOutside = kCount;
    std::uint64_t base = 0;
    int shift = 0;

    // Without a branch: a key below base wraps round to a difference past every cell.
    std::size_t of(std::uint64_t k) const {
        return static_cast<std::size_t>(std::min<std::uint64_t>((k - base) >> shift, kOutside));
    }
    // The keys of cell c (below kCount), of those below base, and of those above the cells
    // (asked only when some key is: then the cells end inside the keys).
    struct Part {
        std::size_t cell;
        std::uint64_t low, high;
    };
    Part cell(std::size_t c) const {
        const std::uint64_t room = kLastKey - base; // keys above base
        const std::uint64_t low = base + (std::uint64_t{c} << shift);
        return {c, low,
                c + 1 > (room >> shift) ? kLastKey : low + ((std::uint64_t{1} << shift) - 1)};
    }
    Part under() const { return {kOutside, 0, base - 1}; }
    Part over() const { return {kOutside, base + (std::uint64_t{kCount} << shift), kLastKey}; }
};

// The cells from a sample of the column: spread between its least and greatest values other
// than zero, widened by an eighth either side, so that the ranks between the 10th and 90th
// percentile fall in cells of a few dozen values (in the trials' columns; no sorting needed).
// Zeros (trials that ran out) are left out: they would stretch the cells over most of the
// keys; they are counted apart.
Cells cellsFromSample(const double* first, std::size_t n) {
    constexpr std::size_t kSample = 64;
    std::uint64_t least = kLastKey;
    std::uint64_t most = 0;
    for (std::size_t i = 0; i < kSample; ++i) {
        const std::uint64_t k = keyOf(first[i * n / kSample + (n / kSample) / 2]);
        if (k == kZeroKey) continue;
        least = std::min(least, k);
        most = std::max(most, k);
    }
    if (least > most) least = most = kZeroKey; // all zero: the cells hardly matter
    const std::uint64_t wide = (most - least) / 8;
    least = least > wide ? least - wide : 0;
    most = most < kLastKey - wide ? most + wide : kLastKey;
    Cells cells;
    cells.base = least;
    while (((most - least) >> cells.shift) >= Cells::kCount)
        ++cells.shift;
    // The cells end within the keys, so that a key below base never wraps round into one.
    const std::uint64_t width =
        cells.shift + Cells::kBits >= 64 ? 0 : std::uint64_t{Cells::kCount} << cells.shift;
    if (width == 0)
        cells.base = 0; // the cells span every key
    else if (kLastKey - cells.base < width - 1)
        cells.base = std::uint64_t{0} - width;
    return cells;
}

// The values of the column [first, first + n) at the ascending ranks `rank` (k of them), into
// out, exact; `readable` values from first may be read ahead (the columns after it). One pass
// counts the column's keys in cells laid out from a sample (the zeros, and the keys outside the
// cells, apart), which leaves each rank in one part of the keys whose count and place are
// known; a rank in a part of nothing but zeros, or of one key, is settled by those counts. A
// second pass gathers the values of the cells that hold the other ranks, zeros left out, and
// each rank is selected among its cell's few. No branch in either pass depends on the values
// but the one to gather, which is rarely taken; a sample that misplaces the cells costs time,
// never the answer, as every value lands in some cell.
void selectCounted(const double* first, std::size_t n, std::size_t readable,
                   const std::uint64_t* rank, std::size_t k, double* out) {
    const Cells cells = cellsFromSample(first, n);
    // The cells, kOutside, and one for the zeros, which are counted apart and never gathered.
    constexpr std::size_t kZeros = Cells::kOutside + 1;
    constexpr std::size_t kAll = kZeros + 1;
    // Each value's cell, so that gathering need not work it out again.
    thread_local std::vector<std::uint16_t> cellOf;
    cellOf.resize(n);
    std::uint16_t* const at = cellOf.data();
    // Four tallies taken in turn, so that a run of values in one cell (zeros, most often) does
    // not wait on its own last increment.
    thread_local std::vector<std::uint32_t> counts(4 * kAll);
    std::fill(counts.begin(), counts.end(), 0);
    std::uint32_t* const c0 = counts.data();
    std::uint32_t* const c1 = c0 + kAll;
    std::uint32_t* const c2 = c1 + kAll;
    std::uint32_t* const c3 = c2 + kAll;
    std::size_t belowBase = 0;
    auto tallyOne = [&](std::uint32_t* c, std::size_t i) {
        const std::uint64_t key = keyOf(first[i]);
        // Both cells worked out, then one chosen: a branch on zeros mispredicts where half the
        // trials ran out.
        const std::size_t any = cells.of(key);
        const std::size_t cell = key == kZeroKey ? kZeros : any;
        at[i] = static_cast<std::uint16_t>(cell);
        ++c[cell];
        belowBase += key < cells.base;
    };
    constexpr std::size_t kAhead = 512; // values
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // Asked ahead for, a few pages on (into the next column at the end): the columns come
        // from memory, and waiting on them costs more than counting.
        __builtin_prefetch(first + std::min(i + kAhead, readable - 1));
        tallyOne(c0, i);
        tallyOne(c1, i + 1);
        tallyOne(c2, i + 2);
        tallyOne(c3, i + 3);
    }
    for (; i < n; ++i)
        tallyOne(c0, i);
    for (std::size_t c = 0; c < kAll; ++c)
        c0[c] += c1[c] + c2[c] + c3[c];
    const std::size_t zeros = c0[kZeros];
    if (kZeroKey < cells.base) belowBase -= zeros; // the zeros are not in kOutside

    // Each rank's part, walking the parts in the order of their keys: below base, the cells,
    // above them; the zeros are counted in the part whose keys hold zero.
    const std::size_t zeroStep = kZeroKey < cells.base ? 0 : 1 + cells.of(kZeroKey);
    auto partAt = [&](std::size_t step) {
        return step == 0               ? cells.under()
               : step <= Cells::kCount ? cells.cell(step - 1)
                                       : cells.over();
    };
    auto countAt = [&](std::size_t step) -> std::size_t {
        const std::size_t count = step == 0               ? belowBase
                                  : step <= Cells::kCount ? c0[step - 1]
                                                          : c0[Cells::kOutside] - belowBase;
        return step == zeroStep ? count + zeros : count;
    };
    Cells::Part bagPart[8]; // per bag: the keys it gathers
    std::size_t bagSize[8]; // per bag: how many
    std::size_t bagOf[8];   // per rank: its bag, or k when settled
    std::size_t within[8];  // per rank: its rank among its part's values
    bool acrossZero[8];     // per rank: its part holds the zeros, which its bag does not
    std::size_t bags = 0;
    std::size_t step = 0;
    std::size_t before = 0; // values in the parts before step's
    for (std::size_t j = 0; j < k; ++j) {
        while (rank[j] >= before + countAt(step))
            before += countAt(step++);
        const Cells::Part part = partAt(step);
        std::size_t r = rank[j] - before;
        std::size_t size = countAt(step);
        bagOf[j] = k;
        acrossZero[j] = step == zeroStep;
        if (acrossZero[j]) {
            size -= zeros;
            if (size == 0) { // nothing but zeros
                out[j] = 0;
                continue;
            }
        }
        if (part.low == part.high) {
            out[j] = valueOf(part.low);
            continue;
        }
        bagOf[j] = 0;
        while (bagOf[j] < bags && bagPart[bagOf[j]].low != part.low)
            ++bagOf[j];
        if (bagOf[j] == bags) { // ranks in one part share its bag
            bagPart[bags] = part;
            bagSize[bags] = size;
            ++bags;
        }
        within[j] = r;
    }
    if (bags == 0) return;

    // Gathering: the bags side by side, each exactly as large as its part's count. The values
    // outside the cells go to one bag, parted below.
    thread_local std::vector<std::uint64_t> bag;
    std::size_t start[9] = {};
    for (std::size_t b = 0; b < bags; ++b)
        start[b + 1] = start[b] + bagSize[b];
    std::uint8_t tag[kAll] = {}; // a cell's bag + 1; 0 for none
    std::size_t outsideBag = bags;
    for (std::size_t b = 0; b < bags; ++b) {
        if (bagPart[b].cell != Cells::kOutside) {
            tag[bagPart[b].cell] = static_cast<std::uint8_t>(b + 1);
        } else if (outsideBag == bags) {
            outsideBag = b;
            tag[Cells::kOutside] = static_cast<std::uint8_t>(b + 1);
        }
    }
    if (outsideBag < bags) // room for all the values outside the cells
        for (std::size_t b = outsideBag + 1; b <= bags; ++b)
            start[b] += c0[Cells::kOutside] - bagSize[outsideBag];
    bag.resize(start[bags]);
    std::size_t place[8]; // per bag: its next slot
    std::copy(start, start + bags, place);
    std::uint64_t* const into = bag.data();
    auto gather = [&](std::size_t from, std::size_t to) {
        for (std::size_t g = from; g < to; ++g)
            if (const std::size_t t = tag[at[g]]) into[place[t - 1]++] = keyOf(first[g]);
    };
    // Four values' tags looked at together: most often none of them is gathered.
    for (i = 0; i + 4 <= n; i += 4)
        if (tag[at[i]] | tag[at[i + 1]] | tag[at[i + 2]] | tag[at[i + 3]]) gather(i, i + 4);
    gather(i, n);

    thread_local std::vector<std::uint64_t> scratch;
    for (std::size_t j = 0; j < k; ++j) {
        if (bagOf[j] == k) continue;
        // This rank's bag, or (outside the cells) its part of the bag.
        const Cells::Part part = bagPart[bagOf[j]];
        const std::size_t b = part.cell == Cells::kOutside ? outsideBag : bagOf[j];
        scratch.clear();
        std::size_t belowZero = 0;
        for (std::size_t s = start[b]; s < place[b]; ++s)
            if (bag[s] >= part.low && bag[s] <= part.high) {
                scratch.push_back(bag[s]);
                belowZero += bag[s] < kZeroKey;
            }
        std::size_t r = within[j];
        if (acrossZero[j]) {
            // The part's values below zero, its zeros, then the rest.
            if (r >= belowZero && r < belowZero + zeros) {
                out[j] = 0;
                continue;
            }
            if (r >= belowZero) r -= zeros;
        }
        out[j] =
            valueOf(radixSelect(scratch.data(), scratch.size(), r, part.low, part.high - part.low));
    }
}

// The values of [first, first + n) at `rank` (ascending ranks, out[i] for rank[i]), exact; a
// short column, or one with many ranks, by nth_element, which leaves it partly ordered for the
// next rank, and any other by counting (selectCounted, which leaves it as it is). Each result is
// the column's value at that rank, which is one number whatever the method, but for the sign of a
// zero.
void selectRanks(double* first, std::size_t n, std::size_t readable,
                 const std::vector<std::uint64_t>& rank, double* out) {
    const std::size_t k = rank.size();
    if (n < 4096 || k > 8) {
        double* from = first;
        for (std::size_t i = 0; i < k; ++i) {
            double* const at = first + rank[i];
            std::nth_element(from, at, first + n);
            out[i] = *at;
            from = at;
        }
        return;
    }
    selectCounted(first, n, readable, rank.data(), k, out);
}

} // namespace

void PercentileSelector::selectKept(int begin, int end) {
    // The ranks in ascending order: nth_element leaves a short column partly ordered for the
    // next, and the counting walks the cells once.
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
        const std::size_t readable = static_cast<std::size_t>(m_columns - c) * m_rows;
        selectRanks(first, m_rows, readable, ascending, got.data());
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
