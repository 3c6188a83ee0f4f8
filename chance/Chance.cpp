// SPDX-License-Identifier: GPL-3.0-or-later
#include "Chance.h"

#include "Parsers.h"
#include "PercentileSelector.h"
#include "Projections.h"
#include "Random.h"
#include "TrialSteps.h"
#include "WorkerPool.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace nestwise::chance {

ChancePlan PlanFromResults(const PlanState& ps, const MainScreenFields& screen) {
    ChancePlan p;
    p.savingYears = static_cast<int>(ps.SavYrs);
    p.retirementYears = static_cast<int>(ps.WdrYrs);
    p.startBalance = ps.StartBal;
    DepositMonths(ps.DepInterval, p.depositMonth);
    const auto n = static_cast<std::size_t>(p.savingYears) + 1;
    p.deposit.assign(n, 0);
    p.interest.assign(n, 0);
    p.tax.assign(n, 0);
    p.inflation.assign(n, 0);
    // The saving years' inflation as the savings projection read it, before it became the
    // running today's-dollars factor: the schedule's steps, or the one rate of the box.
    YearTable factor{};
    const std::string infText = screen.text(Box::txtInf);
    if (infText == kVaried) {
        ExpandVarianceList(ps.InfVarList, Schedule::Inflation, p.savingYears, factor);
    } else {
        std::string prompt;
        const double v = infText.empty() ? 0 : ParsePercent(infText, prompt);
        factor.fill(1 - v / 100);
    }
    for (std::size_t y = 1; y < n; ++y) {
        p.deposit[y] = ps.DepYr[y];
        p.interest[y] = ps.IntYr[y];
        p.tax[y] = ps.TaxYr[y];
        p.inflation[y] = 1 - factor[y];
        p.inflationFactor.push_back(factor[y]);
    }
    p.retirementInterest = ps.RIntRate;
    p.retirementTax = ps.RTaxRate;
    p.retirementInflation = ps.InfRate;
    p.taxesOnInterest = screen.selectedText(Combo::comType) == kFullyTaxed;
    p.variableWithdrawal = ps.VarWdr;
    p.fixedWithdrawal = ps.FxdWdr;
    p.todayRatio = ps.EndBal == 0 ? 0 : ps.TrueWorth / ps.EndBal;
    return p;
}

double BuyingPower(const ChancePlan& plan, double firstYearMonthlyWithdrawal) {
    const double worth = firstYearMonthlyWithdrawal * plan.todayRatio;
    return plan.taxesOnInterest ? worth : worth * (1 - plan.retirementTax);
}

namespace {

// A year of one trial: its interest, the monthly growth it gets while saving and the monthly
// rate it pays in retirement, the tax rate on its interest, its inflation, and the factor that
// year applies to today's dollars.
struct YearDraw {
    // The year's rate. A saving year drawn from a spread holds its monthly growth instead, of the
    // same sign, unless the rates are asked for: a trial reads only that sign (for the tax), and
    // the rate itself would cost an expm1 a year.
    double interest;
    double growth;
    double monthly;
    double tax;
    double inflation;
    double todayFactor;
};

// A history year's total return as a monthly rate: twelve months of it grow by exactly 1 + R,
// as the saving years' own growth does.
double compoundedMonthly(double yearly) {
    return std::pow(1 + yearly, 1.0 / 12) - 1;
}

// Trials run side by side in blocks of this many.
constexpr int kBlock = 8;

class Model {
public:
    Model(const ChancePlan& plan, const ChanceOptions& o) : m_plan(plan), m_o(o) {
        for (int y = 1; y <= plan.savingYears; ++y) {
            m_saving.emplace_back(plan.interest[static_cast<std::size_t>(y)], o.sdSaving);
            m_stillGrowth.push_back(SavingGrowth(m_saving.back().mean));
        }
        m_retirement = Lognormal(plan.retirementInterest, o.sdRetirement);
        if (o.source != Source::Simulated && o.history) {
            // A history year's returns, growths and rates once for each row, not for each
            // trial that draws it: the same values, without a pow per trial and year.
            for (const HistoryYear& h : o.history->years) {
                HistoryRow row;
                for (int part = 0; part < 2; ++part) {
                    // The mix is rebalanced every year; all stocks is the stock return itself.
                    const double s = part == 0 ? o.stocksSaving : o.stocksRetirement;
                    const double r = !o.history->fourColumns || s == 1
                                         ? h.interest
                                         : s * h.interest + (1 - s) * h.bonds;
                    row.interest[part] = r;
                    row.growth[part] = compoundedMonthly(r);
                }
                m_historyRows.push_back(row);
            }
        }
        m_firstWithdrawal = o.withdrawal >= 0               ? o.withdrawal
                            : o.rule == SpendingRule::Fixed ? plan.fixedWithdrawal
                                                            : plan.variableWithdrawal;
        m_spending = o.rule == SpendingRule::Guardrails || o.income > 0;
    }

    int years() const { return m_plan.years(); }
    int retirementYears() const { return m_plan.retirementYears; }
    bool keepsSpending() const { return m_spending; }
    double firstWithdrawal() const { return m_firstWithdrawal; }

    // A trial's years, each from draws keyed by the trial, the year and the draw, so that a
    // trial's rates are the same however the trials are shared out and in whatever order.
    void draw(int trial, std::vector<YearDraw>& d, bool withRates = false) const {
        const int n = years();
        d.resize(static_cast<std::size_t>(n) + 1);
        const CounterRandom rng(m_o.seed, static_cast<std::uint64_t>(trial));
        const History* history = m_o.history;
        const std::vector<HistoryYear>* hist = history ? &history->years : nullptr;
        for (int y = 1; y <= n; ++y) {
            YearDraw& yd = d[static_cast<std::size_t>(y)];
            const auto year = static_cast<std::uint64_t>(y);
            const bool saving = y <= m_plan.savingYears;
            if (m_o.source != Source::Simulated) {
                const std::size_t row =
                    m_o.source == Source::EveryStart
                        ? static_cast<std::size_t>(trial + y - 1)
                        : static_cast<std::size_t>(rng.below(hist->size(), year, 0));
                const HistoryYear& h = (*hist)[row];
                const HistoryRow& hr = m_historyRows[row];
                const int part = saving ? 0 : 1;
                yd.interest = hr.interest[part];
                // Saving years compound the same monthly growth as retirement years pay.
                yd.monthly = hr.growth[part];
                yd.growth = saving ? hr.growth[part] : 0;
                yd.inflation = h.inflation;
                // A measured change of prices: today's dollars divide by the growth of prices.
                yd.todayFactor = 1 / (1 + yd.inflation);
            } else {
                const double zi = rng.normal(year, 0);
                const double zf = rng.normal(year, 1);
                if (saving) {
                    const auto c = static_cast<std::size_t>(y);
                    const Lognormal& rate = m_saving[c - 1];
                    if (rate.sigma == 0) {
                        yd.interest = rate.mean;
                        yd.growth = m_stillGrowth[c - 1];
                    } else {
                        yd.growth = rate.monthlyGrowth(zi);
                        // The growth has the rate's sign, which is all the tax needs.
                        yd.interest = withRates ? rate.rate(zi) : yd.growth;
                    }
                    yd.monthly = 0; // saving years take the monthly growth
                    // The factor is moved by the draw directly, so that with no spread it is
                    // the plan's own factor to the last bit.
                    yd.inflation = m_plan.inflation[c] + m_o.sdInflation * zf;
                    yd.todayFactor = m_plan.inflationFactor[c - 1] - m_o.sdInflation * zf;
                } else {
                    yd.interest = m_retirement.rate(zi);
                    yd.monthly = yd.interest / 12; // the plan's own rule in retirement
                    yd.inflation = m_plan.retirementInflation + m_o.sdInflation * zf;
                    yd.todayFactor = 1 - yd.inflation;
                    yd.growth = 0;
                }
            }
            // A year that loses money is taxed nothing, never refunded.
            const double tax =
                saving ? m_plan.tax[static_cast<std::size_t>(y)] : m_plan.retirementTax;
            yd.tax = yd.interest < 0 ? 0 : tax;
        }
    }

    // A trial at the start of retirement: its balance, its today's-dollars factor, the growth
    // of prices since today, and the year it ran out while saving (0 if it did not).
    struct Start {
        double balance;
        double factor;
        double prices;
        int runOut;
    };

    // The saving years of K trials already drawn, side by side; rows (when given, `stride`
    // apart) get the future and today's dollars of years 0..S.
    template <int K>
    void save(const std::vector<YearDraw>* d, Start* s, double* rows, std::size_t stride) const {
        const ChancePlan& p = m_plan;
        const auto width = static_cast<std::size_t>(years()) + 1;
        double bal[K];
        double growth[K];
        double tax[K];
        for (int k = 0; k < K; ++k) {
            s[k] = {p.startBalance, 1, 1, 0};
            bal[k] = p.startBalance;
            if (rows) rows[k * stride] = rows[k * stride + width] = p.startBalance;
        }
        for (int y = 1; y <= p.savingYears; ++y) {
            const auto c = static_cast<std::size_t>(y);
            for (int k = 0; k < K; ++k) {
                growth[k] = d[k][c].growth;
                tax[k] = d[k][c].tax;
            }
            SavingYears<K>(bal, p.deposit[c], p.depositMonth, growth, tax);
            for (int k = 0; k < K; ++k) {
                const YearDraw& yd = d[k][c];
                s[k].factor = yd.todayFactor * s[k].factor;
                s[k].prices = s[k].prices * (1 + yd.inflation);
                if (!s[k].runOut && RunsOut(bal[k])) s[k].runOut = y;
                if (rows) {
                    double* row = rows + k * stride;
                    row[y] = s[k].runOut ? 0 : bal[k];
                    row[width + c] = s[k].runOut ? 0 : bal[k] * s[k].factor;
                }
            }
        }
        for (int k = 0; k < K; ++k)
            s[k].balance = bal[k];
    }

    // The other income of retirement year g in that year's dollars, given the growth of prices
    // from today to the start of the year.
    double incomeIn(int g, double prices) const {
        if (m_o.income <= 0 || g < m_o.incomeFrom) return 0;
        return m_o.incomeFixed ? m_o.income : m_o.income * prices;
    }

    // The withdrawal of a new retirement year under guardrails, from the last year's: the
    // balance is that at the start of the new year, `last` the year just ended.
    double guardrail(double w, double balance, double startRate, const YearDraw& last,
                     int g) const {
        const double inf = std::numeric_limits<double>::infinity();
        const double rate = balance > 0 ? 12 * w / balance : inf;
        if (!(last.interest < 0 && rate > startRate)) w = w * (1 + last.inflation);
        const double moved = balance > 0 ? 12 * w / balance : inf;
        if (moved > startRate * (1 + m_o.guardrailBand)) {
            if (g <= m_plan.retirementYears - m_o.guardrailLastCutYears)
                w = w * (1 - m_o.guardrailStep);
        } else if (moved < startRate * (1 - m_o.guardrailBand)) {
            w = w * (1 + m_o.guardrailStep);
        }
        return w;
    }

    // The retirement years of a trial under guardrails with first-year withdrawal `first`: the
    // year it runs out, 0 if it lasts. Rows, when given, get the balances and the spending.
    // `retired` holds the trial's retirement years, the first at index 0.
    int guardrails(const YearDraw* retired, Start s, double first, double* row,
                   bool* belowFloor) const {
        const ChancePlan& p = m_plan;
        const int R = p.retirementYears;
        const auto width = static_cast<std::size_t>(years()) + 1;
        double bal = s.balance;
        double w = first;
        const double startRate = bal > 0 ? 12 * first / bal : 0;
        const double floor = m_o.spendingFloor * first * s.factor;
        int runOut = s.runOut;
        double months[12][1];
        for (int g = 1; g <= R; ++g) {
            const int y = p.savingYears + g;
            const YearDraw& yd = retired[g - 1];
            if (g > 1) w = guardrail(w, bal, startRate, retired[g - 2], g);
            const double income = incomeIn(g, s.prices);
            if (row) {
                const double spent = runOut ? income : w;
                row[2 * width + static_cast<std::size_t>(g - 1)] = spent;
                row[2 * width + static_cast<std::size_t>(R + g - 1)] = spent * s.factor;
                if (spent * s.factor < floor) *belowFloor = true;
            }
            const double out = w - income;
            RetirementYears<1>(&bal, &out, &yd.monthly, &yd.tax, p.taxesOnInterest, months);
            if (!runOut) {
                for (int m = 0; m < 12; ++m)
                    if (!runOut && RunsOut(months[m][0])) runOut = y;
                // Only the outcome is wanted: it is known.
                if (runOut && !row) return runOut;
            }
            s.factor = yd.todayFactor * s.factor;
            s.prices = s.prices * (1 + yd.inflation);
            if (row) {
                row[y] = runOut ? 0 : bal;
                row[width + static_cast<std::size_t>(y)] = runOut ? 0 : bal * s.factor;
            }
        }
        return runOut;
    }

    // Whether a trial under guardrails lasts, at K first-year withdrawals side by side: the
    // same steps as guardrails() without rows, each withdrawal in its own lane.
    template <int K>
    void guardrailsLast(const YearDraw* retired, Start s, const double* first, bool* lasts) const {
        const ChancePlan& p = m_plan;
        const int R = p.retirementYears;
        const double inf = std::numeric_limits<double>::infinity();
        const double up = 1 + m_o.guardrailBand;
        const double down = 1 - m_o.guardrailBand;
        const double cut = 1 - m_o.guardrailStep;
        const double raise = 1 + m_o.guardrailStep;
        double bal[K], w[K], startRate[K], out[K], monthly[K], tax[K];
        double months[12][K];
        bool gone[K];
        for (int k = 0; k < K; ++k) {
            bal[k] = s.balance;
            w[k] = first[k];
            startRate[k] = bal[k] > 0 ? 12 * first[k] / bal[k] : 0;
            gone[k] = false;
        }
        for (int g = 1; g <= R; ++g) {
            const YearDraw& yd = retired[g - 1];
            if (g > 1) {
                const YearDraw& last = retired[g - 2];
                const bool mayCut = g <= R - m_o.guardrailLastCutYears;
                for (int k = 0; k < K; ++k) {
                    // guardrail(), lane by lane.
                    const double rate = bal[k] > 0 ? 12 * w[k] / bal[k] : inf;
                    double v = !(last.interest < 0 && rate > startRate[k])
                                   ? w[k] * (1 + last.inflation)
                                   : w[k];
                    const double moved = bal[k] > 0 ? 12 * v / bal[k] : inf;
                    if (moved > startRate[k] * up) {
                        if (mayCut) v = v * cut;
                    } else if (moved < startRate[k] * down) {
                        v = v * raise;
                    }
                    w[k] = v;
                }
            }
            const double income = incomeIn(g, s.prices);
            for (int k = 0; k < K; ++k) {
                out[k] = w[k] - income;
                monthly[k] = yd.monthly;
                tax[k] = yd.tax;
            }
            RetirementYears<K>(bal, out, monthly, tax, p.taxesOnInterest, months);
            bool all = true;
            for (int k = 0; k < K; ++k) {
                bool o = gone[k];
                for (int m = 0; m < 12; ++m)
                    o = o || RunsOut(months[m][k]);
                gone[k] = o;
                all = all && o;
            }
            if (all) break;
            s.prices = s.prices * (1 + yd.inflation);
        }
        for (int k = 0; k < K; ++k)
            lasts[k] = !gone[k];
    }

    // The retirement years of a trial's draws.
    const YearDraw* retiredOf(const std::vector<YearDraw>& d) const {
        return d.data() + m_plan.savingYears + 1;
    }

    struct Outcome {
        double sustainable;
        int runOut;
        bool belowFloor;
    };

    // Scratch space of a worker: the draws of a block of trials.
    struct Scratch {
        std::vector<YearDraw> d[kBlock];
    };

    // One trial through the year steps. Its row gets the future dollars of years 0..years(),
    // then today's, then each retirement year's spending in future and today's.
    Outcome run(int trial, Scratch& scratch, double* row) const {
        Outcome o;
        runBlock<1>(trial, scratch, row, 0, &o);
        return o;
    }

    // Trials first .. first + count - 1 (count at most kBlock), rows `stride` apart.
    void run(int first, int count, Scratch& scratch, double* rows, std::size_t stride,
             Outcome* out) const {
        if (count == kBlock) return runBlock<kBlock>(first, scratch, rows, stride, out);
        for (int i = 0; i < count; ++i)
            out[i] = run(first + i, scratch, rows + static_cast<std::size_t>(i) * stride);
    }

private:
    // K trials from `first` on, side by side.
    template <int K>
    void runBlock(int first, Scratch& scratch, double* rows, std::size_t stride,
                  Outcome* out) const {
        const std::vector<YearDraw>* d = scratch.d;
        for (int k = 0; k < K; ++k)
            draw(first + k, scratch.d[k]);
        Start s[K];
        save<K>(d, s, rows, stride);
        if (m_o.rule == SpendingRule::Guardrails) {
            for (int k = 0; k < K; ++k) {
                bool belowFloor = false;
                const int runOut =
                    guardrails(retiredOf(d[k]), s[k], m_firstWithdrawal,
                               rows + static_cast<std::size_t>(k) * stride, &belowFloor);
                out[k] = {0, runOut, belowFloor};
            }
            return;
        }
        retire<K>(d, s, rows, stride, out);
    }

    // The retirement years of K trials under the inflation or the fixed rule. The balance is
    // affine in the first withdrawal, the other income being the same for every withdrawal: a
    // trial's largest sustainable withdrawal follows from its path with the tested withdrawal
    // and the path without any (or, with nothing to test, the path of one dollar a month from
    // nothing). A trial that ran out while saving only counts its spending, its other income.
    template <int K>
    void retire(const std::vector<YearDraw>* d, const Start* s, double* rows, std::size_t stride,
                Outcome* out) const {
        const ChancePlan& p = m_plan;
        const auto width = static_cast<std::size_t>(years()) + 1;
        const int R = p.retirementYears;
        const double first = m_firstWithdrawal;
        const bool scaled = first > 0;
        const bool grows = m_o.rule != SpendingRule::Fixed;
        const bool toi = p.taxesOnInterest;
        double bal[K], other[K], w[K], unit[K], factor[K], prices[K], floor[K];
        // The least sustainable withdrawal so far, as a fraction, and what it was made from;
        // 1 / 0 stands for none yet, above every candidate.
        double leastNum[K], leastDen[K], leastBare[K], leastRaw[K];
        int runOut[K];
        bool belowFloor[K];
        double monthly[K], tax[K], tested[K], second[K];
        double testedMonths[12][K], secondMonths[12][K];
        for (int k = 0; k < K; ++k) {
            bal[k] = s[k].balance;
            factor[k] = s[k].factor;
            prices[k] = s[k].prices;
            runOut[k] = s[k].runOut;
            floor[k] = m_o.spendingFloor * first * factor[k];
            leastNum[k] = 1;
            leastDen[k] = 0;
            leastBare[k] = 0;
            leastRaw[k] = 0;
            other[k] = scaled ? bal[k] : 0;
            w[k] = first;
            unit[k] = 1;
            belowFloor[k] = false;
        }
        for (int g = 1; g <= R; ++g) {
            const int y = p.savingYears + g;
            const auto c = static_cast<std::size_t>(y);
            for (int k = 0; k < K; ++k) {
                const YearDraw& yd = d[k][c];
                monthly[k] = yd.monthly;
                tax[k] = yd.tax;
                const double income = incomeIn(g, prices[k]);
                const double spent = runOut[k] ? income : w[k];
                if (m_spending) {
                    double* row = rows + static_cast<std::size_t>(k) * stride + 2 * width;
                    row[g - 1] = spent;
                    row[R + g - 1] = spent * factor[k];
                }
                if (spent * factor[k] < floor[k]) belowFloor[k] = true;
                tested[k] = w[k] - income;
                second[k] = scaled ? 0 - income : unit[k];
            }
            RetirementYears<K>(bal, tested, monthly, tax, toi, testedMonths);
            RetirementYears<K>(other, second, monthly, tax, toi, secondMonths);
            // Each month's candidate is (bare + 0.005) / -perDollar, perDollar being
            // (b - bare) / first, or the one-dollar path's balance. The least is found by
            // comparing the fractions crosswise, without a division a month; the one found is
            // divided out once, at the end, as written here.
            for (int m = 0; m < 12; ++m) {
                for (int k = 0; k < K; ++k) {
                    const double b = testedMonths[m][k];
                    runOut[k] = !runOut[k] && RunsOut(b) ? y : runOut[k];
                    const double bare = scaled ? secondMonths[m][k] : b;
                    const double raw = scaled ? b : secondMonths[m][k];
                    // -perDollar times first (when scaled): of the same sign, in proportion.
                    const double den = scaled ? bare - b : -raw;
                    const double num = bare + 0.005;
                    const bool less = den > 0 && num * leastDen[k] < leastNum[k] * den;
                    leastNum[k] = less ? num : leastNum[k];
                    leastDen[k] = less ? den : leastDen[k];
                    leastBare[k] = less ? bare : leastBare[k];
                    leastRaw[k] = less ? raw : leastRaw[k];
                }
            }
            for (int k = 0; k < K; ++k) {
                const YearDraw& yd = d[k][c];
                if (grows) {
                    w[k] = w[k] * (1 + yd.inflation);
                    unit[k] = unit[k] * (1 + yd.inflation);
                }
                factor[k] = yd.todayFactor * factor[k];
                prices[k] = prices[k] * (1 + yd.inflation);
                double* row = rows + static_cast<std::size_t>(k) * stride;
                row[y] = runOut[k] ? 0 : bal[k];
                row[width + c] = runOut[k] ? 0 : bal[k] * factor[k];
            }
        }
        for (int k = 0; k < K; ++k) {
            double v = std::numeric_limits<double>::infinity();
            if (leastDen[k] > 0) {
                const double perDollar =
                    scaled ? (leastRaw[k] - leastBare[k]) / first : leastRaw[k];
                v = (leastBare[k] + 0.005) / -perDollar;
            }
            if (s[k].runOut || !std::isfinite(v) || v < 0) v = 0;
            out[k] = {v, runOut[k], belowFloor[k]};
        }
    }

    const ChancePlan& m_plan;
    const ChanceOptions& m_o;
    std::vector<Lognormal> m_saving;
    std::vector<double> m_stillGrowth; // each saving year's monthly growth with no spread
    Lognormal m_retirement;
    // A history row's return and monthly growth, while saving [0] and retired [1].
    struct HistoryRow {
        double interest[2];
        double growth[2];
    };
    std::vector<HistoryRow> m_historyRows;
    double m_firstWithdrawal = 0;
    bool m_spending = false; // the rows hold each retirement year's spending
};

// Runs body(begin, end) over chunks of [0, count) on `threads` workers, while the calling
// thread reports progress; stops handing out chunks once cancel is set. Chunks are at most
// `chunk` long and shrink as the work runs out (to an eighth of that), so that the workers
// finish together instead of all waiting on the last long chunk.
template <class Body>
void parallelChunks(int count, int chunk, int threads, const std::atomic<bool>* cancel,
                    const std::function<void(int)>& tick, Body body) {
    const int least = std::max(1, chunk / 8);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    int running = threads; // under mx: the caller returns only once no worker touches it
    std::mutex mx;
    std::condition_variable cv;
    auto work = [&] {
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) break;
            int begin = next.load(std::memory_order_relaxed);
            int size = 0;
            do {
                if (begin >= count) break;
                size = std::clamp((count - begin) / (2 * threads), least, chunk);
            } while (!next.compare_exchange_weak(begin, begin + size, std::memory_order_relaxed));
            if (begin >= count) break;
            const int end = std::min(count, begin + size);
            body(begin, end);
            done.fetch_add(end - begin);
        }
        std::lock_guard lock(mx);
        if (--running == 0) cv.notify_all();
    };
    runOnPool(threads, work);
    {
        std::unique_lock lock(mx);
        while (!cv.wait_for(lock, std::chrono::milliseconds(30), [&] { return running == 0; }))
            if (tick) tick(done.load());
    }
    if (tick) tick(done.load());
}

// Runs every trial once, handing its outcome and values to `outcome`, and feeds the year-end
// values to the selector; while the selector asks, further passes replay the trials from their
// seeds. A bounded selector's sample of trials runs first. False when cancelled.
template <class Outcome>
bool runPercentilePasses(const Model& model, PercentileSelector& selector, std::size_t columns,
                         int n, int chunk, int threads, const std::atomic<bool>* cancel,
                         const Progress& progress, std::int64_t& passesDone, Outcome outcome) {
    auto cancelled = [&] { return cancel && cancel->load(); };
    const std::vector<std::size_t>& sample = selector.sampleRows();
    if (!sample.empty()) {
        parallelChunks(static_cast<int>(sample.size()), chunk, threads, cancel, {},
                       [&](int begin, int end) {
                           Model::Scratch scratch;
                           std::vector<double> row(columns);
                           for (int i = begin; i < end; ++i) {
                               const auto at = static_cast<std::size_t>(i);
                               model.run(static_cast<int>(sample[at]), scratch, row.data());
                               selector.addSample(at, row.data());
                           }
                       });
        if (cancelled()) return false;
    }
    selector.startPasses();
    auto tick = [&](int done) {
        if (progress) progress(passesDone * n + done, (passesDone + 1) * n);
    };
    do {
        const bool first = passesDone == 0;
        parallelChunks(n, chunk, threads, cancel, tick, [&](int begin, int end) {
            Model::Scratch scratch;
            std::vector<double> rows(columns * kBlock);
            Model::Outcome o[kBlock];
            PercentileSelector::Tally tally = selector.tally();
            for (int at = begin; at < end; at += kBlock) {
                const int count = std::min(kBlock, end - at);
                model.run(at, count, scratch, rows.data(), columns, o);
                if (first)
                    for (int i = 0; i < count; ++i)
                        outcome(at + i, o[i], rows.data() + static_cast<std::size_t>(i) * columns);
                tally.add(static_cast<std::size_t>(at), static_cast<std::size_t>(count),
                          rows.data(), columns);
            }
            selector.merge(std::move(tally));
        });
        if (cancelled()) return false;
        ++passesDone;
    } while (selector.nextPass());
    if (selector.keepsAll())
        parallelChunks(static_cast<int>(columns), 4, threads, nullptr, {},
                       [&](int begin, int end) { selector.selectKept(begin, end); });
    return true;
}

// Under guardrails a trial's balance is not affine in the first withdrawal, and a larger one can
// last where a smaller one does not (a cut it triggers saves it). The withdrawal that lasts in
// c % of the trials is then defined by bisection over the whole set of trials: starting from
// 0 (taken to last, at least for every trial that does not run out while saving) and a
// withdrawal found by doubling from the tested one at which fewer than c % last, the bracket is
// halved to the cent, keeping "at least c % last" at its lower end; its lower end is the figure.
// All chances are narrowed at once, one pass over the trials counting every withdrawal still
// in question. The curve then counts, in one more pass, 99 withdrawals evenly spread between
// those of 99 % and of 1 % (found only to half a percent: they set its range, no figure). `lasting`
// counts the trials that last at each withdrawal, or gives nothing when cancelled.
struct GuardrailCounts {
    std::vector<int> lasted;   // per withdrawal, the trials that last; empty when cancelled
    std::vector<int> firstOut; // per withdrawal, the first trial that runs out (n: none)
};

// The trials of a guardrail search, counted at many first withdrawals. Each trial's start of
// retirement and its retirement years' draws are kept from one pass over the trials when they
// fit within the bound on kept values, so that each count only steps the retirement years;
// otherwise every count draws and saves each trial anew.
class GuardrailTrials {
public:
    GuardrailTrials(const Model& model, int n, int chunk, int threads,
                    const std::atomic<bool>* cancel, const std::function<void(int)>& tick,
                    std::int64_t& passesDone, std::size_t bound)
        : m_model(model), m_n(n), m_chunk(chunk), m_threads(threads), m_cancel(cancel),
          m_retired(static_cast<std::size_t>(model.retirementYears())) {
        const auto count = static_cast<std::size_t>(n);
        if (count * (m_retired * sizeof(YearDraw) + sizeof(Model::Start)) > bound) return;
        m_starts.resize(count);
        m_draws.resize(count * m_retired);
        parallelChunks(n, chunk, threads, cancel, tick, [&](int begin, int end) {
            std::vector<YearDraw> d;
            for (int t = begin; t < end; ++t) {
                const auto at = static_cast<std::size_t>(t);
                model.draw(t, d);
                model.save<1>(&d, &m_starts[at], nullptr, 0);
                std::copy_n(model.retiredOf(d), m_retired, m_draws.begin() + at * m_retired);
            }
        });
        ++passesDone;
    }

    // Per withdrawal, the trials that last and the first that runs out; nothing when cancelled.
    GuardrailCounts lasting(const std::vector<double>& ws,
                            const std::function<void(int)>& tick) const {
        const int n = m_n;
        std::vector<std::atomic<int>> count(ws.size());
        std::vector<std::atomic<int>> firstOut(ws.size());
        for (auto& f : firstOut)
            f.store(n);
        parallelChunks(n, m_chunk, m_threads, m_cancel, tick, [&](int begin, int end) {
            std::vector<YearDraw> d;
            std::vector<int> local(ws.size());
            std::vector<int> out(ws.size(), n);
            for (int t = begin; t < end; ++t) {
                const auto at = static_cast<std::size_t>(t);
                Model::Start s;
                const YearDraw* retired;
                if (m_starts.empty()) {
                    m_model.draw(t, d);
                    m_model.save<1>(&d, &s, nullptr, 0);
                    retired = m_model.retiredOf(d);
                } else {
                    s = m_starts[at];
                    retired = m_draws.data() + at * m_retired;
                }
                // The withdrawals in blocks side by side, the last block filled up with its
                // last withdrawal.
                for (std::size_t i = 0; i < ws.size(); i += kBlock) {
                    const std::size_t count = std::min<std::size_t>(kBlock, ws.size() - i);
                    double first[kBlock];
                    bool lasts[kBlock] = {};
                    for (std::size_t k = 0; k < kBlock; ++k)
                        first[k] = ws[i + std::min(k, count - 1)];
                    if (!s.runOut) m_model.guardrailsLast<kBlock>(retired, s, first, lasts);
                    for (std::size_t k = 0; k < count; ++k) {
                        if (lasts[k])
                            ++local[i + k];
                        else
                            out[i + k] = std::min(out[i + k], t);
                    }
                }
            }
            for (std::size_t i = 0; i < ws.size(); ++i) {
                count[i].fetch_add(local[i], std::memory_order_relaxed);
                int seen = firstOut[i].load();
                while (out[i] < seen && !firstOut[i].compare_exchange_weak(seen, out[i])) {
                }
            }
        });
        GuardrailCounts got;
        for (std::size_t i = 0; i < ws.size(); ++i) {
            got.lasted.push_back(count[i].load());
            got.firstOut.push_back(firstOut[i].load());
        }
        if (m_cancel && m_cancel->load()) got.lasted.clear();
        return got;
    }

private:
    const Model& m_model;
    int m_n;
    int m_chunk;
    int m_threads;
    const std::atomic<bool>* m_cancel;
    std::size_t m_retired;
    std::vector<Model::Start> m_starts; // empty when not kept
    std::vector<YearDraw> m_draws;
};

template <class Lasting>
bool searchGuardrails(ChanceResult& r, const Model& model, int n, Lasting lasting,
                      int& worstTrial) {
    struct Level {
        std::int64_t need;
        std::int64_t lo = 0;                            // cents: lasts in at least `need` trials
        std::int64_t hi = -1;                           // cents: lasts in fewer; -1 while not found
        int firstOut = std::numeric_limits<int>::max(); // the first trial out at hi
        bool rough = false; // only the curve's ends: to half a percent, not to the cent
    };
    constexpr std::int64_t kMostCents = std::int64_t{1} << 56; // beyond any balance's reach
    std::vector<Level> levels;
    for (int c : {kChances[0], kChances[1], kChances[2], kChances[3], 100, 99, 1})
        levels.push_back({(static_cast<std::int64_t>(c) * n + 99) / 100});
    levels[5].rough = levels[6].rough = true;
    const auto start = std::max<std::int64_t>(1, std::llround(model.firstWithdrawal() * 100));
    auto probe = [&](const Level& l) {
        if (l.hi < 0) return l.lo == 0 ? start : std::min(kMostCents, 2 * l.lo);
        return l.lo + (l.hi - l.lo) / 2;
    };
    auto open = [&](const Level& l) {
        if (l.hi < 0) return l.lo < kMostCents;
        return l.hi - l.lo > (l.rough ? std::max<std::int64_t>(1, l.lo / 200) : 1);
    };
    for (;;) {
        std::vector<std::int64_t> cents;
        for (const Level& l : levels)
            if (open(l)) cents.push_back(probe(l));
        if (cents.empty()) break;
        std::sort(cents.begin(), cents.end());
        cents.erase(std::unique(cents.begin(), cents.end()), cents.end());
        std::vector<double> ws(cents.size());
        for (std::size_t i = 0; i < cents.size(); ++i)
            ws[i] = static_cast<double>(cents[i]) / 100;
        const GuardrailCounts counts = lasting(ws);
        if (counts.lasted.empty()) return false;
        for (Level& l : levels) {
            if (!open(l)) continue;
            const std::int64_t at = probe(l);
            const auto i = static_cast<std::size_t>(
                std::lower_bound(cents.begin(), cents.end(), at) - cents.begin());
            if (counts.lasted[i] >= l.need) {
                l.lo = at;
            } else {
                l.hi = at;
                l.firstOut = counts.firstOut[i];
            }
        }
    }
    // A level no withdrawal brings down (no retirement years) has no figure, as a trial with
    // no limit of its own gives none under the other rules.
    for (Level& l : levels)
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
    const GuardrailCounts counts = lasting(ws);
    if (counts.lasted.empty()) return false;
    for (std::size_t k = 0; k < ws.size(); ++k)
        r.curve.push_back({ws[k], 100.0 * counts.lasted[k] / n});
    return true;
}

} // namespace

double Percentile(const std::vector<double>& sorted, int p) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<std::size_t>(p) * (sorted.size() - 1) / 100];
}

namespace {

// How a run is shared out: the worker threads, and chunks of trials small enough to share out
// evenly, large enough to count in runs.
struct Sharing {
    int threads;
    int chunk;
    Sharing(const ChanceOptions& options, int n)
        : threads(options.threads > 0
                      ? options.threads
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))),
          chunk(std::clamp(n / (threads * 8), 16, 256)) {}
};

// The trials to run: one per starting year of a history file replayed from every start, else
// as many as asked. None when a history file is wanted and missing or too short for the plan.
int trialCount(const ChancePlan& plan, const ChanceOptions& options) {
    if (options.source != Source::Simulated && (!options.history || options.history->years.empty()))
        return 0;
    if (options.source == Source::EveryStart)
        return std::max(0, static_cast<int>(options.history->years.size()) - plan.years() + 1);
    return options.trials;
}

// What the trial loop leaves of each trial beyond its percentiles.
struct TrialOutcomes {
    std::vector<double> sustainable; // its own sustainable withdrawal (not under guardrails)
    std::vector<char> belowFloor;
};

// Runs every trial through the percentile step: the per-trial outcomes go into `r` and `out`,
// the percentiles stay in the selector. False when cancelled.
bool runTrials(ChanceResult& r, TrialOutcomes& out, PercentileSelector& selector,
               const Model& model, int columns, int n, const Sharing& sharing,
               const std::atomic<bool>* cancel, const Progress& progress,
               std::int64_t& passesDone) {
    const auto count = static_cast<std::size_t>(n);
    const int years = model.years();
    out.sustainable.assign(count, 0);
    out.belowFloor.assign(count, 0);
    r.endBalance.assign(count, 0);
    r.endBalanceToday.assign(count, 0);
    r.runOutYear.assign(count, 0);
    return runPercentilePasses(model, selector, static_cast<std::size_t>(columns), n, sharing.chunk,
                               sharing.threads, cancel, progress, passesDone,
                               [&](int t, const Model::Outcome& o, const double* row) {
                                   const auto ti = static_cast<std::size_t>(t);
                                   out.sustainable[ti] = o.sustainable;
                                   r.runOutYear[ti] = o.runOut;
                                   out.belowFloor[ti] = o.belowFloor;
                                   r.endBalance[ti] = row[years];
                                   r.endBalanceToday[ti] = row[years + 1 + years];
                               });
}

// The selected percentiles into the year bands and the spending bands, and the counts of the
// trials that lasted, fell below the floor, and (every start) the starts that failed.
void countOutcomes(ChanceResult& r, const PercentileSelector& selector, const Model& model,
                   const TrialOutcomes& out, const ChanceOptions& options, int n) {
    const int years = model.years();
    const int R = model.retirementYears();
    const int columns = 2 * (years + 1) + (model.keepsSpending() ? 2 * R : 0);
    r.bands.assign(static_cast<std::size_t>(years) + 1, {});
    r.spending.assign(model.keepsSpending() ? static_cast<std::size_t>(R) : 0, {});
    for (int c = 0; c < columns; ++c)
        for (int i = 0; i < 5; ++i) {
            const double v = selector.value(c, i);
            if (c <= years)
                r.bands[static_cast<std::size_t>(c)].future[i] = v;
            else if (c < 2 * (years + 1))
                r.bands[static_cast<std::size_t>(c - years - 1)].today[i] = v;
            else if (c < 2 * (years + 1) + R)
                r.spending[static_cast<std::size_t>(c - 2 * (years + 1))].future[i] = v;
            else
                r.spending[static_cast<std::size_t>(c - 2 * (years + 1) - R)].today[i] = v;
        }
    r.belowFloor = static_cast<int>(std::count(out.belowFloor.begin(), out.belowFloor.end(), 1));
    r.trials = n;
    for (int t = 0; t < n; ++t) {
        if (r.runOutYear[static_cast<std::size_t>(t)] == 0) {
            ++r.lasted;
        } else if (options.source == Source::EveryStart) {
            r.failedStarts.push_back(options.history->years[static_cast<std::size_t>(t)].year);
        }
    }
}

// Under guardrails: the sustainable withdrawals, the worst case and the curve by the search
// over all trials. False when cancelled.
bool guardrailResults(ChanceResult& r, const Model& model, const ChanceOptions& options, int n,
                      const Sharing& sharing, const std::atomic<bool>* cancel,
                      const Progress& progress, std::int64_t& passesDone) {
    // Each pass of the search over the trials counts on in the progress.
    auto tick = [&](int done) {
        if (progress) progress(passesDone * n + done, (passesDone + 1) * n);
    };
    const GuardrailTrials trials(model, n, sharing.chunk, sharing.threads, cancel, tick, passesDone,
                                 options.keepAllBytes);
    if (cancel && cancel->load()) return false;
    int worstTrial = n;
    if (!searchGuardrails(
            r, model, n,
            [&](const std::vector<double>& ws) {
                GuardrailCounts got = trials.lasting(ws, tick);
                ++passesDone;
                return got;
            },
            worstTrial))
        return false;
    // The trial that runs out first a cent above the worst case is the worst start.
    if (options.source == Source::EveryStart && worstTrial < n)
        r.worstStart = options.history->years[static_cast<std::size_t>(worstTrial)].year;
    return true;
}

// Sorts the values in shares on the pool's threads, then merges the shares pairwise: the same
// order as one sort, since no two values that compare equal differ (no NaN, no -0.0 here).
void sortOnPool(std::vector<double>& v, int threads) {
    const std::size_t n = v.size();
    const auto shares = static_cast<std::size_t>(std::max(1, threads));
    if (shares == 1 || n < 4096) {
        std::sort(v.begin(), v.end());
        return;
    }
    auto edge = [&](std::size_t i) {
        return v.begin() + static_cast<std::ptrdiff_t>(i * n / shares);
    };
    parallelChunks(static_cast<int>(shares), 1, threads, nullptr, {}, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            std::sort(edge(static_cast<std::size_t>(i)), edge(static_cast<std::size_t>(i) + 1));
    });
    for (std::size_t width = 1; width < shares; width *= 2)
        for (std::size_t i = 0; i + width < shares; i += 2 * width)
            std::inplace_merge(edge(i), edge(i + width), edge(std::min(shares, i + 2 * width)));
}

// Under the inflation and fixed rules: the sustainable withdrawals, the worst case and the
// curve from every trial's own sustainable withdrawal.
void ownSustainableResults(ChanceResult& r, std::vector<double> sustainable,
                           const ChanceOptions& options, int threads) {
    const auto n = static_cast<std::int64_t>(sustainable.size());
    if (n == 0) return;
    // The worst case: the trial whose own sustainable withdrawal is the lowest (the first such
    // trial, so that every-start names the earliest of equal starting years).
    const auto lowest = std::min_element(sustainable.begin(), sustainable.end());
    r.worst = std::floor(*lowest * 100) / 100;
    if (options.source == Source::EveryStart)
        r.worstStart =
            options.history->years[static_cast<std::size_t>(lowest - sustainable.begin())].year;
    // The largest first-year withdrawal that lasts in at least c % of the trials, shown to the
    // cent below so that it still lasts when typed back in.
    sortOnPool(sustainable, threads);
    for (int i = 0; i < 4; ++i) {
        const auto need = (static_cast<std::int64_t>(kChances[i]) * n + 99) / 100;
        r.sustainable[i] = std::floor(sustainable[static_cast<std::size_t>(n - need)] * 100) / 100;
    }
    // The curve: at each chance from 99 % down to 1 %, the largest withdrawal (to the cent
    // below) that lasts in at least that share, with the share it actually lasts in.
    for (int c = 99; c >= 1; --c) {
        const auto need = (static_cast<std::int64_t>(c) * n + 99) / 100;
        const double w = std::floor(sustainable[static_cast<std::size_t>(n - need)] * 100) / 100;
        const auto lasting =
            sustainable.end() - std::lower_bound(sustainable.begin(), sustainable.end(), w);
        r.curve.push_back({w, 100.0 * static_cast<double>(lasting) / static_cast<double>(n)});
    }
    r.ownSustainable = std::move(sustainable);
}

ChanceResult cancelledResult() {
    ChanceResult cancelled;
    cancelled.cancelled = true;
    return cancelled;
}

} // namespace

ChanceResult RunChance(const ChancePlan& plan, const ChanceOptions& options,
                       const std::atomic<bool>* cancel, const Progress& progress) {
    ChanceResult r;
    const int n = trialCount(plan, options);
    if (n <= 0) return r;
    const Model model(plan, options);
    const Sharing sharing(options, n);
    // Each year's balance in future and today's dollars, then each retirement year's spending;
    // the same percentiles wanted in every column.
    const int columns =
        2 * (plan.years() + 1) + (model.keepsSpending() ? 2 * plan.retirementYears : 0);
    std::vector<std::uint64_t> ranks;
    for (int p : kPercentiles)
        ranks.push_back(static_cast<std::uint64_t>(p) * (n - 1) / 100);
    std::int64_t passesDone = 0;
    TrialOutcomes outcomes;
    {
        // Freed before the guardrail search keeps its own values within the same bound.
        PercentileSelector selector(columns, static_cast<std::size_t>(n), ranks,
                                    options.keepAllBytes);
        if (!runTrials(r, outcomes, selector, model, columns, n, sharing, cancel, progress,
                       passesDone))
            return cancelledResult();
        countOutcomes(r, selector, model, outcomes, options, n);
    }
    if (options.rule == SpendingRule::Guardrails) {
        if (!guardrailResults(r, model, options, n, sharing, cancel, progress, passesDone))
            return cancelledResult();
        return r;
    }
    ownSustainableResults(r, std::move(outcomes.sustainable), options, sharing.threads);
    return r;
}

double ChanceAt(const ChanceResult& result, double withdrawal) {
    const auto& own = result.ownSustainable;
    if (!own.empty()) {
        const auto lasting = own.end() - std::lower_bound(own.begin(), own.end(), withdrawal);
        return 100.0 * static_cast<double>(lasting) / static_cast<double>(own.size());
    }
    // Under guardrails: the first point at or above the withdrawal holds its chance; beyond
    // the last, none is known.
    for (const CurvePoint& p : result.curve)
        if (p.withdrawal >= withdrawal) return p.chance;
    return 0;
}

int MedianRunOutYear(const ChanceResult& result) {
    std::vector<int> out;
    for (int y : result.runOutYear)
        if (y) out.push_back(y);
    if (out.empty()) return 0;
    std::sort(out.begin(), out.end());
    return out[(out.size() - 1) / 2];
}

TrialRates DrawTrialRates(const ChancePlan& plan, const ChanceOptions& options, int trial) {
    const Model model(plan, options);
    std::vector<YearDraw> d;
    model.draw(trial, d, true);
    TrialRates out;
    for (std::size_t y = 1; y < d.size(); ++y) {
        out.interest.push_back(d[y].interest);
        out.inflation.push_back(d[y].inflation);
        out.growth.push_back(d[y].growth);
    }
    return out;
}

} // namespace nestwise::chance
