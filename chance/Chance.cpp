// SPDX-License-Identifier: GPL-3.0-or-later
#include "Chance.h"

#include "GuardrailSearch.h"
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
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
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
    // A fraction, not a percentage: 0.03 raises a withdrawal by 3 %.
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

// Guardrail jobs (a trial at a first withdrawal) run side by side in this many lanes.
constexpr int kLanes = 16;

// Two lanes of doubles side by side, and the all-ones-or-none masks their comparisons give: each
// operation is the same IEEE operation on each lane as on a lone double.
using Pair = double __attribute__((vector_size(16)));
using Lanes = std::int64_t __attribute__((vector_size(16)));

inline Pair load(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline Lanes loadLanes(const std::int64_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store(double* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
}
inline void storeLanes(std::int64_t* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}
// a where the mask is set, else b.
inline Pair pick(Lanes mask, Pair a, Pair b) {
    Lanes x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    const Lanes z = (x & mask) | (y & ~mask);
    Pair out;
    std::memcpy(&out, &z, sizeof out);
    return out;
}

// A retirement year as the guardrail search replays it: the monthly rate and the growth of
// prices (1 + inflation). A trial's R years are followed by a byte a year, in the room of
// (R + 15) / 16 more, for whether the year lost money (then it is taxed nothing, and the next
// year's withdrawal may forgo its rise): sixteen bytes a year where the search reads them
// year after year, not twenty-four.
struct RetiredYear {
    double monthly;
    double grow;
};

// The room a trial's retirement years take, in RetiredYears, and where its losses start.
inline std::size_t retiredSpan(int retirementYears) {
    const auto R = static_cast<std::size_t>(retirementYears);
    return R + (R + 15) / 16;
}
inline std::uint8_t* lossesOf(RetiredYear* span, int retirementYears) {
    return reinterpret_cast<std::uint8_t*>(span + retirementYears);
}
inline const std::uint8_t* lossesOf(const RetiredYear* span, int retirementYears) {
    return reinterpret_cast<const std::uint8_t*>(span + retirementYears);
}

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

    // What a trial's run leaves beside its row: its own sustainable withdrawal (not under
    // guardrails), the year it ran out (0 if it lasted), whether its spending fell below the
    // floor, and its start of retirement.
    struct Outcome {
        double sustainable;
        int runOut;
        bool belowFloor;
        Start start;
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

    // The retirement years of K trials under guardrails with first-year withdrawal `first`,
    // side by side: each one's rows (`stride` apart) get the balances and the spending, and
    // out[k] the year it runs out (0 if it lasts), whether its spending fell below the floor,
    // and its start of retirement.
    template <int K>
    void guardrails(const std::vector<YearDraw>* d, const Start* s, double first, double* rows,
                    std::size_t stride, Outcome* out) const {
        const ChancePlan& p = m_plan;
        const int R = p.retirementYears;
        const auto width = static_cast<std::size_t>(years()) + 1;
        const YearDraw* retired[K];
        double bal[K], w[K], startRate[K], floor[K], factor[K], prices[K];
        double spend[K], monthly[K], tax[K];
        double months[12][K];
        int runOut[K];
        bool belowFloor[K];
        for (int k = 0; k < K; ++k) {
            retired[k] = retiredOf(d[k]);
            bal[k] = s[k].balance;
            w[k] = first;
            startRate[k] = bal[k] > 0 ? 12 * first / bal[k] : 0;
            floor[k] = m_o.spendingFloor * first * s[k].factor;
            factor[k] = s[k].factor;
            prices[k] = s[k].prices;
            runOut[k] = s[k].runOut;
            belowFloor[k] = false;
        }
        for (int g = 1; g <= R; ++g) {
            const int y = p.savingYears + g;
            for (int k = 0; k < K; ++k) {
                const YearDraw& yd = retired[k][g - 1];
                if (g > 1) w[k] = guardrail(w[k], bal[k], startRate[k], retired[k][g - 2], g);
                const double income = incomeIn(g, prices[k]);
                double* row = rows + static_cast<std::size_t>(k) * stride;
                const double spent = runOut[k] ? income : w[k];
                row[2 * width + static_cast<std::size_t>(g - 1)] = spent;
                row[2 * width + static_cast<std::size_t>(R + g - 1)] = spent * factor[k];
                if (spent * factor[k] < floor[k]) belowFloor[k] = true;
                spend[k] = w[k] - income;
                monthly[k] = yd.monthly;
                tax[k] = yd.tax;
            }
            RetirementYears<K>(bal, spend, monthly, tax, p.taxesOnInterest, months);
            for (int k = 0; k < K; ++k) {
                const YearDraw& yd = retired[k][g - 1];
                if (!runOut[k])
                    for (int m = 0; m < 12; ++m)
                        if (!runOut[k] && RunsOut(months[m][k])) runOut[k] = y;
                factor[k] = yd.todayFactor * factor[k];
                prices[k] = prices[k] * (1 + yd.inflation);
                double* row = rows + static_cast<std::size_t>(k) * stride;
                row[y] = runOut[k] ? 0 : bal[k];
                row[width + static_cast<std::size_t>(y)] = runOut[k] ? 0 : bal[k] * factor[k];
            }
        }
        for (int k = 0; k < K; ++k)
            out[k] = {0, runOut[k], belowFloor[k], s[k]};
    }

    // A trial's retirement years as the guardrail search replays them, the first at index 0,
    // into its span (retiredSpan long).
    void retiredYears(const std::vector<YearDraw>& d, RetiredYear* out) const {
        const YearDraw* retired = retiredOf(d);
        const int R = m_plan.retirementYears;
        std::uint8_t* losses = lossesOf(out, R);
        for (int g = 0; g < R; ++g) {
            const YearDraw& yd = retired[g];
            out[g] = {yd.monthly, 1 + yd.inflation};
            losses[g] = yd.interest < 0;
        }
    }

    // Whether trials under guardrails last, counted at every first-year withdrawal of `ws`:
    // local trial i (of `count`) is trial ids[i], its retirement years at years[i] and its
    // start at starts[i]. Each (trial, withdrawal) is one job, the same steps as guardrails()
    // without rows; K jobs run side by side, each lane at its own year, and a lane whose job
    // has run out or lasted to the end takes the next job at once, so that no lane idles
    // while others still run. lasted[j] counts the trials that last at ws[j]; firstOut[j] gets
    // the least id among those that do not; lasts[j * lastsStride + i] (when given) whether
    // trial i does. With `pairs`, trial i is counted at ws[pairs[i]] alone.
    template <int K>
    void guardrailJobs(int count, const RetiredYear* const* years, const Start* starts,
                       const int* ids, const std::vector<double>& ws, const int* pairs, int* lasted,
                       int* firstOut, std::uint8_t* lasts, std::size_t lastsStride) const {
        const ChancePlan& p = m_plan;
        const int R = p.retirementYears;
        const auto W = static_cast<std::int64_t>(pairs ? 1 : ws.size());
        const std::int64_t jobs = count * W;
        const double inf = std::numeric_limits<double>::infinity();
        const double up = 1 + m_o.guardrailBand;
        const double down = 1 - m_o.guardrailBand;
        const double cut = 1 - m_o.guardrailStep;
        const double raise = 1 + m_o.guardrailStep;
        const double lossTax = 0; // a year that loses money is taxed nothing
        const int lastCut = R - m_o.guardrailLastCutYears;
        alignas(16) double bal[K], w[K], startRate[K], prices[K], out[K], monthly[K], tax[K];
        alignas(16) double months[12][K];
        // Each lane's year, its trial's year in `years`, and what the rule reads of the
        // year before (none in the first year).
        int g[K], at[K], wi[K];
        const RetiredYear* cur[K];
        const std::uint8_t* lost[K];
        alignas(16) double lastGrow[K], income[K], cutBy[K];
        alignas(16) std::int64_t lastLoss[K], steps[K]; // all ones or none
        const bool incomes = m_o.income > 0;
        bool busy[K];
        std::int64_t next = 0;
        // Hands lane k the next job that steps any year: a trial that ran out while saving
        // does not last, and with no retirement years every other trial does.
        auto take = [&](int k) {
            while (next < jobs) {
                const auto i = static_cast<int>(next / W);
                const auto j = pairs ? pairs[i] : static_cast<int>(next % W);
                ++next;
                const Start& s = starts[i];
                if (s.runOut) {
                    firstOut[j] = std::min(firstOut[j], ids[i]);
                    if (lasts)
                        lasts[static_cast<std::size_t>(j) * lastsStride +
                              static_cast<std::size_t>(i)] = 0;
                    continue;
                }
                if (R == 0) {
                    ++lasted[j];
                    if (lasts)
                        lasts[static_cast<std::size_t>(j) * lastsStride +
                              static_cast<std::size_t>(i)] = 1;
                    continue;
                }
                const double first = ws[static_cast<std::size_t>(j)];
                bal[k] = s.balance;
                w[k] = first;
                startRate[k] = bal[k] > 0 ? 12 * first / bal[k] : 0;
                prices[k] = s.prices;
                g[k] = 1;
                cur[k] = years[i];
                lost[k] = lossesOf(years[i], R);
                steps[k] = lastLoss[k] = 0;
                lastGrow[k] = 1;
                at[k] = i;
                wi[k] = j;
                busy[k] = true;
                return;
            }
            busy[k] = false;
            bal[k] = w[k] = 0;
        };
        int active = 0;
        for (int k = 0; k < K; ++k) {
            take(k);
            active += busy[k];
        }
        while (active > 0) {
            // What each lane's year needs, lane by lane; then the rule and the year side by
            // side, in the same operations as guardrail() and guardrails().
            for (int k = 0; k < K; ++k) {
                if (!busy[k]) {
                    cutBy[k] = 1;
                    income[k] = monthly[k] = tax[k] = 0;
                    continue;
                }
                const int gk = g[k];
                const RetiredYear& yd = *cur[k];
                cutBy[k] = gk <= lastCut ? cut : 1.0;
                income[k] = incomes ? incomeIn(gk, prices[k]) : 0;
                monthly[k] = yd.monthly;
                tax[k] = *lost[k] ? lossTax : p.retirementTax;
            }
            const Pair infinity = {inf, inf};
            // guardrail(), two lanes at a time. Both quotients are taken whatever the
            // balance and kept only where it is above zero, so that the lanes need no branch.
            for (int k = 0; k < K; k += 2) {
                const Pair b = load(bal + k);
                const Pair wk = load(w + k);
                const Pair sr = load(startRate + k);
                const Lanes pos = b > 0.0;
                const Pair rate = pick(pos, 12.0 * wk / b, infinity);
                const Pair v =
                    pick(loadLanes(lastLoss + k) & (rate > sr), wk, wk * load(lastGrow + k));
                const Pair moved = pick(pos, 12.0 * v / b, infinity);
                const Pair moves =
                    pick(moved > sr * up, load(cutBy + k),
                         pick(moved < sr * down, Pair{raise, raise}, Pair{1.0, 1.0}));
                const Pair next = pick(loadLanes(steps + k), v * moves, wk);
                store(w + k, next);
                store(out + k, next - load(income + k));
            }
            RetirementYears<K>(bal, out, monthly, tax, p.taxesOnInterest, months);
            // RunsOut(), two lanes at a time.
            alignas(16) std::int64_t gone[K];
            for (int k = 0; k < K; k += 2) {
                Lanes any = {0, 0};
                for (int m = 0; m < 12; ++m)
                    any = any | (load(months[m] + k) * 100.0 <= -0.5);
                storeLanes(gone + k, any);
            }
            for (int k = 0; k < K; ++k) {
                if (!busy[k]) continue;
                if (gone[k] || g[k] == R) {
                    if (gone[k])
                        firstOut[wi[k]] = std::min(firstOut[wi[k]], ids[at[k]]);
                    else
                        ++lasted[wi[k]];
                    if (lasts)
                        lasts[static_cast<std::size_t>(wi[k]) * lastsStride +
                              static_cast<std::size_t>(at[k])] = !gone[k];
                    take(k);
                    active -= !busy[k];
                } else {
                    const RetiredYear& yd = *cur[k]++;
                    prices[k] = prices[k] * yd.grow;
                    lastGrow[k] = yd.grow;
                    lastLoss[k] = *lost[k]++ ? -1 : 0;
                    steps[k] = -1;
                    ++g[k];
                }
            }
        }
    }

    // The retirement years of a trial's draws.
    const YearDraw* retiredOf(const std::vector<YearDraw>& d) const {
        return d.data() + m_plan.savingYears + 1;
    }

    // Scratch space of a worker: the draws of a block of trials.
    struct Scratch {
        std::vector<YearDraw> d[kBlock];
    };

    // One trial through the year steps. Its row gets the future dollars of years 0..years(),
    // then today's, then each retirement year's spending in future and today's.
    Outcome run(int trial, Scratch& scratch, double* row) const {
        Outcome o;
        runBlock<1>(trial, scratch.d, row, 0, &o);
        return o;
    }

    // Trials first .. first + count - 1 (count at most kBlock), rows `stride` apart; the draws
    // of trial first + i are left in scratch.d[i].
    void run(int first, int count, Scratch& scratch, double* rows, std::size_t stride,
             Outcome* out) const {
        if (count == kBlock) return runBlock<kBlock>(first, scratch.d, rows, stride, out);
        for (int i = 0; i < count; ++i)
            runBlock<1>(first + i, scratch.d + i, rows + static_cast<std::size_t>(i) * stride, 0,
                        out + i);
    }

private:
    // K trials from `first` on, side by side, drawn into d[0 .. K - 1].
    template <int K>
    void runBlock(int first, std::vector<YearDraw>* d, double* rows, std::size_t stride,
                  Outcome* out) const {
        for (int k = 0; k < K; ++k)
            draw(first + k, d[k]);
        Start s[K];
        save<K>(d, s, rows, stride);
        if (m_o.rule == SpendingRule::Guardrails)
            return guardrails<K>(d, s, m_firstWithdrawal, rows, stride, out);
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
            out[k] = {v, runOut[k], belowFloor[k], s[k]};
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
// finish together instead of all waiting on the last long chunk. Every chunk but the last is
// a whole number of `grain`s: trials go in whole blocks, so that none runs alone for want of
// company and no two workers write the same cache line of a kept column.
template <class Body>
void parallelChunks(int count, int chunk, int threads, const std::atomic<bool>* cancel,
                    const std::function<void(int)>& tick, Body body, int grain = 1) {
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
                size = (size + grain - 1) / grain * grain;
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

// The progress of a run whose passes over the trials are known only as it goes: the passes
// expected fill the first 95 % evenly and each pass beyond them half of what is left, so that
// the bar never moves back. Only the end reports the whole. Told from the run's own thread.
// The passes over every trial that a guardrail search usually adds to the first: keeping the
// trials when the first pass could not, the counts that close its levels and the curve's (9 to
// 14 on the plans tried).
constexpr int kGuardrailPasses = 12;

class PassProgress {
public:
    static constexpr std::int64_t kWhole = 1'000'000;
    PassProgress(const Progress& progress, int trials, int expectedPasses)
        : m_progress(progress), m_trials(trials), m_expected(std::max(1, expectedPasses)) {}

    // `done` trials of the pass after `passesDone` whole ones.
    void tick(std::int64_t passesDone, int done) {
        if (!m_progress) return;
        const double f =
            m_trials > 0 ? std::clamp(static_cast<double>(done) / m_trials, 0.0, 1.0) : 1.0;
        double at = 0;
        if (passesDone < m_expected) {
            at = 0.95 * (static_cast<double>(passesDone) + f) / m_expected;
        } else {
            const double left = 0.05 * std::ldexp(1.0, -static_cast<int>(std::min<std::int64_t>(
                                                           passesDone - m_expected, 60)));
            at = 1 - left + left / 2 * f;
        }
        m_last = std::max(m_last, std::min(kWhole - 1, static_cast<std::int64_t>(at * kWhole)));
        m_progress(m_last, kWhole);
    }
    void finish() {
        if (m_progress) m_progress(kWhole, kWhole);
    }

private:
    const Progress& m_progress;
    int m_trials;
    int m_expected;
    std::int64_t m_last = 0;
};

// Runs every trial once, handing its outcome and values to `outcome`, and feeds the year-end
// values to the selector; while the selector asks, further passes replay the trials from their
// seeds. A bounded selector's sample of trials runs first; a selector that keeps every value
// is left to select. False when cancelled.
template <class Outcome>
bool runPercentilePasses(const Model& model, PercentileSelector& selector, std::size_t columns,
                         int n, int chunk, int threads, const std::atomic<bool>* cancel,
                         PassProgress& progress, std::int64_t& passesDone, Outcome outcome) {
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
    auto tick = [&](int done) { progress.tick(passesDone, done); };
    do {
        const bool first = passesDone == 0;
        parallelChunks(
            n, chunk, threads, cancel, tick,
            [&](int begin, int end) {
                Model::Scratch scratch;
                std::vector<double> rows(columns * kBlock);
                Model::Outcome o[kBlock];
                PercentileSelector::Tally tally = selector.tally();
                for (int at = begin; at < end; at += kBlock) {
                    const int count = std::min(kBlock, end - at);
                    model.run(at, count, scratch, rows.data(), columns, o);
                    if (first)
                        for (int i = 0; i < count; ++i)
                            outcome(at + i, o[i],
                                    rows.data() + static_cast<std::size_t>(i) * columns,
                                    scratch.d[i]);
                    tally.add(static_cast<std::size_t>(at), static_cast<std::size_t>(count),
                              rows.data(), columns);
                }
                selector.merge(std::move(tally));
            },
            kBlock);
        if (cancelled()) return false;
        ++passesDone;
    } while (selector.nextPass());
    return true;
}

// The trials of a guardrail search, counted at many first withdrawals. Each trial's start of
// retirement and its retirement years are kept from one pass over the trials when they fit
// within the bound on kept values, so that each count only steps the retirement years;
// otherwise every count draws and saves each trial anew.
class GuardrailTrials {
public:
    // With `keep`, room for every trial's start and retirement years, filled by keep() from
    // the first pass over the trials or by keepAll() in a pass of its own.
    GuardrailTrials(const Model& model, int n, int chunk, int threads,
                    const std::atomic<bool>* cancel, bool keep)
        : m_model(model), m_n(n), m_chunk(chunk), m_threads(threads), m_cancel(cancel),
          m_retired(retiredSpan(model.retirementYears())) {
        if (!keep) return;
        const auto count = static_cast<std::size_t>(n);
        m_starts.resize(count);
        m_years.resize(count * m_retired);
    }

    // The room every trial's start and retirement years take when kept.
    static std::size_t keptBytes(const Model& model, int n) {
        return static_cast<std::size_t>(n) *
               (retiredSpan(model.retirementYears()) * sizeof(RetiredYear) + sizeof(Model::Start));
    }

    // Trial t as a pass drew it; safe from several threads for distinct trials.
    void keep(int t, const Model::Start& start, const std::vector<YearDraw>& d) {
        const auto at = static_cast<std::size_t>(t);
        m_starts[at] = start;
        m_model.retiredYears(d, m_years.data() + at * m_retired);
    }

    // Every trial drawn and kept in a pass of its own.
    void keepAll(const std::function<void(int)>& tick, std::int64_t& passesDone) {
        parallelChunks(m_n, m_chunk, m_threads, m_cancel, tick, [&](int begin, int end) {
            std::vector<int> ids(static_cast<std::size_t>(end - begin));
            for (int t = begin; t < end; ++t)
                ids[static_cast<std::size_t>(t - begin)] = t;
            const auto at = static_cast<std::size_t>(begin);
            prepare(ids.data(), ids.size(), m_starts.data() + at, m_years.data() + at * m_retired);
        });
        ++passesDone;
    }

    bool keeps() const { return !m_starts.empty(); }

    // Per withdrawal, the trials of `ids` that last and the first that runs out, and with
    // `each` whether each lasts; nothing when cancelled. With `pairs`, ids[i] is counted at
    // ws[(*pairs)[i]] alone.
    GuardrailCounts lasting(const std::vector<double>& ws, const std::vector<int>& ids, bool each,
                            const std::vector<int>* pairs,
                            const std::function<void(int)>& tick) const {
        const int n = m_n;
        const int m = static_cast<int>(ids.size());
        const std::size_t W = ws.size();
        std::vector<std::atomic<int>> count(W);
        std::vector<std::atomic<int>> firstOut(W);
        for (auto& f : firstOut)
            f.store(n);
        GuardrailCounts got;
        if (each) got.lasts.assign(W * ids.size(), 0);
        parallelChunks(m, m_chunk, m_threads, m_cancel, tick, [&](int begin, int end) {
            const auto size = static_cast<std::size_t>(end - begin);
            std::vector<const RetiredYear*> years(size);
            std::vector<Model::Start> starts(size);
            std::vector<RetiredYear> drawn(m_starts.empty() ? size * m_retired : 0);
            const int* id = ids.data() + begin;
            if (m_starts.empty()) prepare(id, size, starts.data(), drawn.data());
            for (std::size_t i = 0; i < size; ++i) {
                const auto at = static_cast<std::size_t>(id[i]);
                if (m_starts.empty()) {
                    years[i] = drawn.data() + i * m_retired;
                } else {
                    starts[i] = m_starts[at];
                    years[i] = m_years.data() + at * m_retired;
                }
            }
            std::vector<int> local(W, 0);
            std::vector<int> out(W, n);
            m_model.guardrailJobs<kLanes>(static_cast<int>(size), years.data(), starts.data(), id,
                                          ws, pairs ? pairs->data() + begin : nullptr, local.data(),
                                          out.data(), each ? got.lasts.data() + begin : nullptr,
                                          ids.size());
            for (std::size_t i = 0; i < W; ++i) {
                count[i].fetch_add(local[i], std::memory_order_relaxed);
                int seen = firstOut[i].load();
                while (out[i] < seen && !firstOut[i].compare_exchange_weak(seen, out[i])) {
                }
            }
        });
        for (std::size_t i = 0; i < W; ++i) {
            got.lasted.push_back(count[i].load());
            got.firstOut.push_back(firstOut[i].load());
        }
        if (m_cancel && m_cancel->load()) got.lasted.clear();
        return got;
    }

private:
    // Draws and saves trials ids[0 .. count - 1], in blocks side by side, into their starts and
    // their retirement years (a span of m_retired each).
    void prepare(const int* ids, std::size_t count, Model::Start* starts,
                 RetiredYear* years) const {
        Model::Scratch scratch;
        for (std::size_t i = 0; i < count; i += kBlock) {
            const std::size_t block = std::min<std::size_t>(kBlock, count - i);
            for (std::size_t k = 0; k < block; ++k)
                m_model.draw(ids[i + k], scratch.d[k]);
            if (block == kBlock) {
                m_model.save<kBlock>(scratch.d, starts + i, nullptr, 0);
            } else {
                for (std::size_t k = 0; k < block; ++k)
                    m_model.save<1>(&scratch.d[k], starts + i + k, nullptr, 0);
            }
            for (std::size_t k = 0; k < block; ++k)
                m_model.retiredYears(scratch.d[k], years + (i + k) * m_retired);
        }
    }

    const Model& m_model;
    int m_n;
    int m_chunk;
    int m_threads;
    const std::atomic<bool>* m_cancel;
    std::size_t m_retired;              // a trial's span of retirement years
    std::vector<Model::Start> m_starts; // empty when not kept
    std::vector<RetiredYear> m_years;
};

} // namespace

// Expects values in ascending order and returns one of them, without interpolating: the index is
// rounded down, so the 50th percentile of 10 values is the one at index 4. No values give 0.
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
    std::vector<double> sustainable; // its own sustainable withdrawal (not under guardrails),
                                     // in ascending order once the trials are done
    std::size_t lowest = 0;          // the first trial whose own is the least
    std::vector<char> belowFloor;
};

// Values sorted in shares, each share a task of its own, then merged pairwise: the same order
// as one sort, since no two values that compare equal differ (no NaN, no -0.0 here).
class SortInShares {
public:
    SortInShares(std::vector<double>& v, int threads)
        : m_v(v), m_shares(v.size() < 4096 ? 1 : static_cast<std::size_t>(std::max(1, threads))) {}
    int shares() const { return static_cast<int>(m_shares); }
    void sortShare(int i) {
        std::sort(edge(static_cast<std::size_t>(i)), edge(static_cast<std::size_t>(i) + 1));
    }
    // Once every share is sorted.
    void merge() {
        for (std::size_t width = 1; width < m_shares; width *= 2)
            for (std::size_t i = 0; i + width < m_shares; i += 2 * width)
                std::inplace_merge(edge(i), edge(i + width),
                                   edge(std::min(m_shares, i + 2 * width)));
    }

private:
    std::vector<double>::iterator edge(std::size_t i) {
        return m_v.begin() + static_cast<std::ptrdiff_t>(i * m_v.size() / m_shares);
    }
    std::vector<double>& m_v;
    std::size_t m_shares;
};

// Runs every trial through the percentile step: the per-trial outcomes go into `r` and `out`
// (the trials' own sustainable withdrawals sorted, when `sortsOwn`), the percentiles stay in
// the selector. False when cancelled.
bool runTrials(ChanceResult& r, TrialOutcomes& out, PercentileSelector& selector,
               const Model& model, int columns, int n, const Sharing& sharing,
               const std::atomic<bool>* cancel, PassProgress& progress, std::int64_t& passesDone,
               GuardrailTrials* kept, bool sortsOwn) {
    const auto count = static_cast<std::size_t>(n);
    const int years = model.years();
    out.sustainable.assign(count, 0);
    out.belowFloor.assign(count, 0);
    r.endBalance.assign(count, 0);
    r.endBalanceToday.assign(count, 0);
    r.runOutYear.assign(count, 0);
    const bool done = runPercentilePasses(
        model, selector, static_cast<std::size_t>(columns), n, sharing.chunk, sharing.threads,
        cancel, progress, passesDone,
        [&](int t, const Model::Outcome& o, const double* row, const std::vector<YearDraw>& d) {
            const auto ti = static_cast<std::size_t>(t);
            if (kept) kept->keep(t, o.start, d);
            out.sustainable[ti] = o.sustainable;
            r.runOutYear[ti] = o.runOut;
            out.belowFloor[ti] = o.belowFloor;
            r.endBalance[ti] = row[years];
            r.endBalanceToday[ti] = row[years + 1 + years];
        });
    if (!done) return false;
    // The kept columns' ranks and the trials' own sustainable withdrawals in order, in one
    // phase on the pool's threads: the shares of the sort fill the columns' tail, and the
    // workers are woken once rather than twice.
    out.lowest = static_cast<std::size_t>(
        std::min_element(out.sustainable.begin(), out.sustainable.end()) - out.sustainable.begin());
    SortInShares sort(out.sustainable, sharing.threads);
    const int shares = sortsOwn ? sort.shares() : 0;
    const int keptColumns = selector.keepsAll() ? columns : 0;
    parallelChunks(shares + keptColumns, 1, sharing.threads, nullptr, {}, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            if (i < shares)
                sort.sortShare(i);
            else
                selector.selectKept(i - shares, i - shares + 1);
        }
    });
    if (sortsOwn) sort.merge();
    return true;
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
                      PassProgress& progress, std::int64_t& passesDone,
                      std::optional<GuardrailTrials>& kept) {
    // Each pass of the search over the trials counts on in the progress.
    auto tick = [&](int done) { progress.tick(passesDone, done); };
    if (!kept) {
        // Kept now that the balances are gone, within the same bound, when they fit.
        kept.emplace(model, n, sharing.chunk, sharing.threads, cancel,
                     GuardrailTrials::keptBytes(model, n) <= options.keepAllBytes);
        if (kept->keeps()) kept->keepAll(tick, passesDone);
        if (cancel && cancel->load()) return false;
    }
    const GuardrailTrials& trials = *kept;
    int worstTrial = n;
    // One halving a count on one thread; on more, three, which take seven withdrawals a count.
    const int depth = sharing.threads > 1 ? 3 : 1;
    if (!SearchGuardrails(
            r, model.firstWithdrawal(), n, depth,
            [&](const std::vector<double>& ws, const std::vector<int>& ids, bool each,
                const std::vector<int>* pairs) {
                // Only a count over every trial is a pass of the progress.
                const bool pass = static_cast<int>(ids.size()) == n;
                GuardrailCounts got = trials.lasting(ws, ids, each, pairs,
                                                     pass ? std::function<void(int)>(tick)
                                                          : std::function<void(int)>());
                if (pass) ++passesDone;
                return got;
            },
            worstTrial))
        return false;
    // The trial that runs out first a cent above the worst case is the worst start.
    if (options.source == Source::EveryStart && worstTrial < n)
        r.worstStart = options.history->years[static_cast<std::size_t>(worstTrial)].year;
    return true;
}

// Under the inflation and fixed rules: the sustainable withdrawals, the worst case and the
// curve from every trial's own sustainable withdrawal.
// `sustainable` in ascending order, `lowest` the first trial whose own is the least.
void ownSustainableResults(ChanceResult& r, std::vector<double> sustainable, std::size_t lowest,
                           const ChanceOptions& options) {
    const auto n = static_cast<std::int64_t>(sustainable.size());
    if (n == 0) return;
    // The worst case: the trial whose own sustainable withdrawal is the lowest (the first such
    // trial, so that every-start names the earliest of equal starting years).
    r.worst = std::floor(sustainable.front() * 100) / 100;
    if (options.source == Source::EveryStart) r.worstStart = options.history->years[lowest].year;
    // The largest first-year withdrawal that lasts in at least c % of the trials, shown to the
    // cent below so that it still lasts when typed back in.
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
    std::optional<GuardrailTrials> kept;
    // The passes over the trials that a run usually takes: one when every balance is kept, two
    // otherwise, and under guardrails the search's.
    const bool keepsAll =
        static_cast<std::size_t>(n) * static_cast<std::size_t>(columns) * sizeof(double) <=
        options.keepAllBytes;
    const bool guardrails = options.rule == SpendingRule::Guardrails;
    PassProgress told(progress, n, (keepsAll ? 1 : 2) + (guardrails ? kGuardrailPasses : 0));
    {
        // Freed before the guardrail search keeps its own values within the same bound.
        PercentileSelector selector(columns, static_cast<std::size_t>(n), ranks,
                                    options.keepAllBytes);
        // Where every balance is kept and the guardrail search's trials fit beside them within
        // the bound, the first pass keeps those too, saving the search a pass of its own.
        const std::size_t balances =
            static_cast<std::size_t>(n) * static_cast<std::size_t>(columns) * sizeof(double);
        if (options.rule == SpendingRule::Guardrails && selector.keepsAll() &&
            balances + GuardrailTrials::keptBytes(model, n) <= options.keepAllBytes)
            kept.emplace(model, n, sharing.chunk, sharing.threads, cancel, true);
        if (!runTrials(r, outcomes, selector, model, columns, n, sharing, cancel, told, passesDone,
                       kept ? &*kept : nullptr, options.rule != SpendingRule::Guardrails))
            return cancelledResult();
        countOutcomes(r, selector, model, outcomes, options, n);
    }
    if (options.rule == SpendingRule::Guardrails) {
        // The search may keep its own values within the same bound.
        PercentileSelector::releaseSpare();
        if (!guardrailResults(r, model, options, n, sharing, cancel, told, passesDone, kept))
            return cancelledResult();
        r.passes = passesDone;
        told.finish();
        return r;
    }
    ownSustainableResults(r, std::move(outcomes.sustainable), outcomes.lowest, options);
    r.passes = passesDone;
    told.finish();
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

// Looks only at the trials that ran out and returns 0 if there were none. With an even number it
// takes the lower of the two middle years, so the answer is a year that occurred.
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
