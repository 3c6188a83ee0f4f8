// SPDX-License-Identifier: GPL-3.0-or-later
// The per-year percentiles of the trials, found exactly within a memory bound. Values come in
// rows (one trial's values, one per column) and the same ranks are wanted in every column.
//
// When every value fits in the bound they are kept, column by column, and each column's ranks
// are found in two passes over it: one counts its values in cells of keys laid out from a few
// of them, the next gathers the values of just the cells that hold the ranks, to select in.
// Otherwise a small sample of rows, handed in ahead, brackets each wanted rank by a range of
// order-preserving keys; a pass over all rows then counts the values below each bracket and
// tallies those inside in cells of keys, which leaves each rank in one cell whose count is
// known; the next pass collects just that cell's values and selects in them. A rank that the
// sample missed, or a cell too full to collect within the bound, costs one more narrowing pass.
// The counts are sums, so the result does not depend on the order in which rows arrive, nor on
// how they are shared among threads. Zeros come out as +0.0 whatever their sign. No NaN.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace nestwise::chance {

class PercentileSelector {
public:
    // `rows` rows of `columns` values each; `ranks` (each below rows) are wanted in every column.
    PercentileSelector(int columns, std::size_t rows, std::vector<std::uint64_t> ranks,
                       std::size_t memoryBound);
    ~PercentileSelector();
    PercentileSelector(const PercentileSelector&) = delete;
    PercentileSelector& operator=(const PercentileSelector&) = delete;

    // Whether every value is kept: one pass, then selectKept over the columns.
    bool keepsAll() const { return m_keepAll; }

    // The bounded path's sample: the indices of the rows to hand to addSample before the passes
    // (evenly spread; none when every value is kept or the bound leaves no room for them).
    const std::vector<std::size_t>& sampleRows() const { return m_sampleRows; }
    // Sample i (of sampleRows) is row `row`; safe from several threads for distinct i.
    void addSample(std::size_t i, const double* row);
    // Brackets every rank from the sample: call once, after the samples and before the passes.
    void startPasses();

    // The smallest and largest keys met in a range, and how often each: a run of equal values
    // at either end (such as the zeros of trials that ran out) settles its ranks at once.
    struct Ends {
        std::uint64_t least = ~std::uint64_t{0};
        std::uint64_t leastCount = 0;
        std::uint64_t most = 0;
        std::uint64_t mostCount = 0;
        void add(std::uint64_t k) {
            if (k < least) {
                least = k;
                leastCount = 1;
            } else if (k == least) {
                ++leastCount;
            }
            if (k > most) {
                most = k;
                mostCount = 1;
            } else if (k == most) {
                ++mostCount;
            }
        }
        void add(const Ends& e);
    };

    // What one worker gathers from its rows in a pass; handed back by merge.
    class Tally {
    public:
        void add(std::size_t row, const double* values);
        // Rows first .. first + count - 1 at once, `stride` values apart; kBlockRows of them
        // (rows from a multiple of it) fill whole cache lines of the kept columns.
        static constexpr std::size_t kBlockRows = 8;
        void add(std::size_t first, std::size_t count, const double* rows, std::size_t stride);

    private:
        friend class PercentileSelector;
        explicit Tally(PercentileSelector& s);
        PercentileSelector* m_s;
        std::vector<std::uint64_t> m_below;  // per target: values with keys below its range
        std::vector<std::uint64_t> m_single; // per target whose range is one key: values on it
        std::vector<Ends> m_ends;            // per target: the ends of the values in its range
        std::vector<std::uint64_t> m_low, m_high;
        std::vector<std::vector<std::uint64_t>> m_collected; // per target collecting: keys
    };
    Tally tally() { return Tally(*this); }
    void merge(Tally&& t); // safe from several threads

    // After a pass over every row: settles what it can. True when another pass is needed.
    bool nextPass();
    // Keeping all: selects the ranks of columns [begin, end); safe for disjoint column ranges.
    void selectKept(int begin, int end);

    // Gives back to the system the kept balances that the last selector to keep every value
    // left for the next one.
    static void releaseSpare();

    // The value of rank i (in the order given) in column c, once settled.
    double value(int column, int i) const;
    int passes() const { return m_passes; }

private:
    enum class Mode : std::uint8_t { Count, Collect, Settled };
    struct Target {
        Mode mode = Mode::Count;
        std::uint64_t rank = 0; // among all rows of the column
        std::uint64_t lo = 0;   // the range of keys that holds the rank (or may, at first)
        std::uint64_t hi = ~std::uint64_t{0};
        // The cells split [origin, top]; the keys of the range before and after them are counted
        // apart, so that a run of equal values at the sample's end does not coarsen the cells.
        std::uint64_t origin = 0;
        std::uint64_t top = ~std::uint64_t{0};
        std::uint64_t low = 0;  // values in [lo, origin), counted in this pass
        std::uint64_t high = 0; // values in (top, hi]
        int shift = 0;          // a cell spans 2^shift keys
        std::size_t cells = 0;
        std::size_t cellBase = 0; // into m_cells
        std::uint64_t below = 0;  // values under lo, counted in this pass
        std::uint64_t single = 0; // values on [origin, top] when that is one key
        Ends ends;
        std::uint64_t collectRank = 0; // among the collected values
        std::vector<std::uint64_t> collected;
        double value = 0;
    };
    void layOutCells();

    int m_columns;
    std::size_t m_rows;
    std::vector<std::uint64_t> m_ranks;
    bool m_keepAll;
    std::size_t m_cellsEach = 2;   // at most, per target counting
    std::size_t m_collectMost = 1; // values, per target collecting
    // Column by column, when keeping all; left unset, so that the workers that fill it first
    // touch its pages side by side rather than one thread before the trials start.
    struct Free {
        std::size_t bytes;                // of the buffer
        void operator()(double* p) const; // kept as the spare for the next run
    };
    std::unique_ptr<double[], Free> m_kept;
    std::vector<std::size_t> m_sampleRows;
    std::vector<std::uint64_t> m_sample; // keys, column by column
    std::vector<Target> m_targets;       // column by column, rank by rank
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_cells;
    std::mutex m_mx;
    int m_passes = 0;
};

// An order-preserving 64-bit key of a double (-0.0 and +0.0 alike), and back.
std::uint64_t keyOf(double x);
double valueOf(std::uint64_t key);

} // namespace nestwise::chance
