// SPDX-License-Identifier: GPL-3.0-or-later
// The line builders of the savings and withdrawal reports.
#include "ReportLines.h"

#include "Format.h"
#include "MainScreenFields.h"
#include "Parsers.h"
#include "PlanState.h"
#include "Projections.h"
#include "VarianceStep.h"

#include <algorithm>
#include <cmath>

namespace nestwise {

namespace {

constexpr std::string_view kYear = "##";
// A spacer line is one blank, not an empty string.
constexpr std::string_view kBlankLine = " ";

// A cell longer than this holds a schedule step; the first shorter cell ends the schedule.
constexpr std::size_t kShortestItem = 8;

// A rate as the sentences quote it: the box's text as typed, or 0 for an empty box.
std::string_view quotedRate(const std::string& text) {
    // The result may point into text, so text must outlive it.
    return text.empty() ? std::string_view("0") : std::string_view(text);
}

// The sizes are added up first so that the string is allocated once. The parts are only views; a
// temporary such as a formatNumber() result in the braces lives until the whole calling expression
// ends, which is long enough.
std::string concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view p : parts)
        size += p.size();
    std::string out;
    out.reserve(size);
    for (std::string_view p : parts)
        out += p;
    return out;
}

// Columns 1-2 of a year row: the year, with a blank in front of years 1 to 9.
void appendYear(std::string& row, int year) {
    // Year 7 becomes " 7" and year 12 stays "12", so the columns that follow start at the same
    // place in every row.
    if (year < 10) row += ' ';
    row += formatNumber(year, kYear);
}

// A figure right-aligned in its field, written straight onto the row. A figure as wide as its
// field or wider still gets one blank in front, so that it never runs into the figure before.
void appendColumn(std::string& row, double value, std::string_view pattern, int width) {
    const std::string figure = formatNumber(value, pattern);
    const auto length = static_cast<int>(figure.size()); // the formats write ASCII only
    // A figure of 9 characters in a field of 13 gets 4 blanks. One of 14 characters gets the
    // single blank, takes 15 places and pushes the rest of its row 2 places to the right.
    row.append(static_cast<std::size_t>(std::max(width - length, 1)), ' ');
    row += figure;
}

// The steps of a schedule, each as a rate line under the rate heading.
void appendSchedule(ReportLines& lines, const VarianceList& list) {
    lines.emplace_back(std::string(11, ' ') + "Rate  Years");
    // The steps start at cell 1; cell 0 is not read. A full schedule ends with the loop, without a
    // short cell to mark its end.
    for (int cell = 1; cell <= kMaxYears; ++cell) {
        const std::string& item = list[static_cast<std::size_t>(cell)];
        // A cell of exactly eight characters ends the schedule too, and whatever stands in later
        // cells is not listed.
        if (charCount(item) <= kShortestItem) break;
        lines.push_back(report::rateLine(item));
    }
}

// Words the deposits in one of four ways. Without a yearly increase they are either varied or one
// fixed amount; with an increase the first year's amount is named, followed by the single rate or
// the schedule of rates.
void appendDepositBlock(ReportLines& lines, const PlanState& ps, const SavingsReportTexts& t) {
    const double first = FirstYearDeposit(ps, t.txtDep);
    const std::string firstDeposit = formatNumber(first, kSmallMoney);
    // An empty increase box means no increase, so no rate is quoted here, whereas an empty
    // interest or tax box is quoted as 0%.
    if (t.txtYDI.empty()) {
        if (t.txtDep == kVaried)
            lines.emplace_back("They are variable amounts and each amount is shown in the report.");
        else
            lines.push_back(concat({"They are each a fixed amount of ", firstDeposit, "."}));
        return;
    }
    lines.push_back(
        concat({"The deposit amount during just the first year is ", firstDeposit, "."}));
    if (t.txtYDI != kVaried) {
        lines.emplace_back("Each subsequent year, the deposit is increased by");
        lines.push_back(concat({"a rate of ", t.txtYDI, "%", " over the preceeding year."}));
        return;
    }
    lines.emplace_back("Your deposits are increased from each previous year");
    lines.emplace_back("using deposit increase rates that vary as follows:");
    lines.emplace_back(kBlankLine);
    appendSchedule(lines, ps.YdiVarList);
}

// The interest or tax block: one sentence with the rate, or the listed schedule.
void appendRateBlock(ReportLines& lines, const std::string& text, std::string_view fixedSentence,
                     std::string_view variedSentence, const VarianceList& list) {
    // Anything but the kVaried marker counts as a single rate, an empty box included. With "5.5"
    // in the interest box the line reads "Your estimated interest rate is 5.5%."
    if (text != kVaried) {
        lines.push_back(concat({fixedSentence, quotedRate(text), "%."}));
        return;
    }
    lines.emplace_back(variedSentence);
    lines.emplace_back(kBlankLine);
    appendSchedule(lines, list);
}

// Changes the letters a to z only and does not depend on the locale; all other bytes pass through
// unchanged.
std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

namespace report {

std::string rightAligned(std::string_view text, int width) {
    // The width is in characters, while reserve() needs bytes, so the two are counted separately.
    // Text as wide as the field or wider comes back whole, without a blank in front, unlike in
    // appendColumn().
    const auto length = static_cast<int>(charCount(text));
    std::string out;
    out.reserve(text.size() + static_cast<std::size_t>(std::max(width - length, 0)));
    if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
    out += text;
    return out;
}

std::string rateLine(std::string_view item) {
    // The value field without its first character, then the years.
    const std::string_view field = stepValueField(item);
    // The size of the one-character view tells how many bytes to skip, so the first character is
    // dropped whole even if it takes more than one byte.
    std::string line(field.substr(firstChars(field, 1).size()));
    line += "% ";
    line += lastChars(item, 3);
    return line;
}

} // namespace report

SavingsReportTexts savingsReportTexts(const MainScreenFields& screen) {
    // The values are matched to the struct's fields by position. All come from the same call, so
    // two in the wrong order would still compile and the report would quote the wrong box.
    return {screen.text(Box::txtBal), screen.text(Box::txtDep), screen.text(Box::txtYDI),
            screen.text(Box::txtInt), screen.text(Box::txtTax), screen.text(Box::txtInf)};
}

WithdrawalReportTexts withdrawalReportTexts(const MainScreenFields& screen) {
    // Matched by position as well: the order here must be the order of the fields in
    // WithdrawalReportTexts.
    return {screen.selectedText(Combo::comType), screen.text(Box::txtRInt),
            screen.text(Box::txtRTax),           screen.text(Box::txtInf),
            screen.text(Box::txtFxdWdr),         screen.text(Box::txtTrueWdr)};
}

// Lays out results that are already in ps, so the projections must have run before. The texts
// serve for the sentences that quote the boxes.
ReportLines BuildSavingsReport(const PlanState& ps, const SavingsReportTexts& t) {
    // The clamp keeps the year loop within the entries 1 to kMaxYears. With 0 years the report has
    // its headings and totals but no year rows.
    const int years = std::clamp(static_cast<int>(ps.SavYrs), 0, kMaxYears);
    ReportLines lines;
    // Room for the sentences, a row per year and up to three schedules (deposit increase,
    // interest, tax) of at most kMaxYears steps. It only spares reallocations; the vector can
    // still grow.
    lines.reserve(40 + static_cast<std::size_t>(years) + 3 * kMaxYears);

    lines.emplace_back(kBlankLine);
    lines.emplace_back(std::string(26, ' ') + "PRE-RETIREMENT SAVINGS REPORT");
    lines.emplace_back(kBlankLine);
    // The balance is read again from the box's text and formatted as money, unlike the rates,
    // which are quoted as typed.
    lines.push_back(concat(
        {"Your beginning balance is ", formatNumber(readAmount(t.txtBal).value, kMoney), "."}));
    lines.emplace_back(kBlankLine);
    const DepositFrequency& words = depositFrequency(ps);
    lines.push_back(concat({"Your deposits are applied once every ", words.period, "."}));
    appendDepositBlock(lines, ps, t);
    lines.emplace_back(kBlankLine);
    appendRateBlock(lines, t.txtInt, "Your estimated interest rate is ",
                    "Your estimated interest rates are variable as follows:", ps.IntVarList);
    lines.emplace_back(kBlankLine);
    appendRateBlock(lines, t.txtTax, "Your estimated tax rate is ",
                    "Your estimated tax rates are variable as follows:", ps.TaxVarList);
    lines.emplace_back(kBlankLine);
    lines.push_back(concat({"Your estimated inflation rate is ", quotedRate(t.txtInf), "%."}));
    lines.emplace_back(kBlankLine);
    lines.emplace_back(std::string(29, ' ') + "YEAR BY YEAR SAVINGS ANALYSIS:");
    lines.emplace_back(kBlankLine);

    // The adjective stands above DEPOSIT, and YEARLY at column 56 whatever the frequency.
    std::string heading(8, ' ');
    heading += upperCase(words.adjective);
    // A seven-letter adjective ends at column 15 and is padded to 20; the 35 blanks then bring
    // YEARLY to column 56. The max() keeps resize() from cutting an adjective of more than 12
    // letters, which would move YEARLY to the right instead.
    heading.resize(std::max<std::size_t>(heading.size(), 8 + 12), ' ');
    heading += std::string(35, ' ') + "YEARLY      YEARLY TAXES";
    lines.push_back(std::move(heading));
    lines.emplace_back(
        "YEAR    DEPOSIT      CUMULATIVE      TRUE WORTH        INTEREST    PAID ON");
    lines.emplace_back(
        "NUMBER  AMOUNT       BALANCE         OF BALANCE        EARNED      INTEREST");
    lines.emplace_back(kBlankLine);

    // The year arrays are read from index 1, so the year number is also the index. The year and
    // the five fields take 2 + 13 + 4 * 16 = 79 characters, within the 80 reserved.
    for (int y = 1; y <= years; ++y) {
        const auto i = static_cast<std::size_t>(y);
        std::string row;
        row.reserve(80);
        appendYear(row, y);
        appendColumn(row, ps.DepAmtYr[i], kSmallMoney, 13);
        appendColumn(row, ps.BalYr[i], kMoney, 16);
        appendColumn(row, ps.WorthYr[i], kMoney, 16);
        appendColumn(row, ps.IntEarnYr[i], kMoney, 16);
        appendColumn(row, ps.TaxPaidYr[i], kMoney, 16);
        lines.push_back(std::move(row));
    }

    lines.emplace_back(kBlankLine);
    // These totals come from ps; they are not added up from the rows above.
    lines.push_back(concat({"Total Deposits Applied   ", formatNumber(ps.TotDep, kMoney)}));
    lines.push_back(concat({"Total Interest Earned    ", formatNumber(ps.TotInt, kMoney)}));
    lines.push_back(concat({"Total Taxes on Interest  ", formatNumber(ps.TotTax, kMoney)}));
    return lines;
}

ReportLines BuildWithdrawalReport(const PlanState& ps, const WithdrawalReportTexts& t) {
    // This one choice decides the introduction, the headings, the columns of each row and how a
    // year's tax is found. The branches below must agree, or figures stand under the wrong
    // heading.
    const bool taxesOnInterest = t.comType == kFullyTaxed;
    const int years = std::clamp(static_cast<int>(ps.WdrYrs), 0, kMaxYears);
    ReportLines lines;
    lines.reserve(40 + static_cast<std::size_t>(years));

    // The sentences that both kinds of report share are made once here; the branches below only
    // place them among their own wording.
    const std::string beginning =
        concat({"Your beginning retirement balance is ", formatNumber(ps.EndBal, kMoney), "."});
    const std::string interest =
        concat({"Your estimated interest rate during retirement is ", quotedRate(t.txtRInt), "%."});
    const std::string tax =
        concat({"Your estimated tax rate during retirement is ", quotedRate(t.txtRTax), "%."});
    // Both withdrawal amounts are quoted just as the screen shows them; an empty box is not
    // replaced by 0 as it is for the rates.
    const std::string fixed = concat(
        {"Monthly amount for fixed withdrawals throughout retirement is ", t.txtFxdWdr, "."});
    const std::string trueWorth =
        concat({"True worth of each monthly withdrawal below is ", t.txtTrueWdr, "."});

    lines.emplace_back(kBlankLine);
    lines.emplace_back(std::string(23, ' ') + "RETIREMENT WITHDRAWAL REPORT");
    lines.emplace_back(kBlankLine);
    if (!taxesOnInterest) {
        for (const std::string& sentence : {beginning, interest, tax}) {
            lines.push_back(sentence);
            lines.emplace_back(kBlankLine);
        }
        lines.push_back(concat({"Your estimated inflation rate is ", quotedRate(t.txtInf), "%."}));
        lines.emplace_back(kBlankLine);
        lines.push_back(fixed);
        lines.emplace_back(kBlankLine);
        lines.push_back(trueWorth);
        lines.emplace_back("It is in terms of today's dollars after taxes are paid.");
        lines.emplace_back(kBlankLine);
        lines.emplace_back(std::string(27, ' ') + "YEAR BY YEAR WITHDRAWAL ANALYSIS:");
        lines.emplace_back(kBlankLine);
        lines.emplace_back("     VARIABLE    TAXES OWED" + std::string(40, ' ') + "YEARLY");
        lines.emplace_back(
            "Yr.  MONTHLY     FROM EACH          ENDING       TRUE WORTH        INTEREST");
        // The first four headings of this line end at columns 15, 27, 43 and 59, as do the
        // figures: a two-character year, then fields of 13, 12, 16 and 16. A changed field width
        // needs changed headings.
        lines.emplace_back(
            "#    WITHDRAWAL  WITHDRAWAL         BALANCE      OF BALANCE        EARNED");
    } else {
        lines.emplace_back(
            "You selected taxed investments as your type of savings.  Therefore, taxes are");
        lines.emplace_back(
            "owed on the interest earned in each year instead of on the withdrawal amounts.");
        lines.emplace_back(
            "Taxes will be paid directly from the account balance as opposed to paying them");
        lines.emplace_back("as a percentage from each withdrawal.");
        lines.emplace_back(kBlankLine);
        for (const std::string& sentence : {beginning, interest, tax}) {
            lines.push_back(sentence);
            lines.emplace_back(kBlankLine);
        }
        lines.push_back(concat(
            {"Your estimated inflation rate during retirement is ", quotedRate(t.txtInf), "%."}));
        lines.emplace_back(kBlankLine);
        lines.push_back(fixed);
        lines.emplace_back(kBlankLine);
        lines.push_back(trueWorth);
        lines.emplace_back(
            "For planning purposes, this is the amount that you should pretend you will");
        lines.emplace_back(
            "be receiving as a fixed amount throughout your retirement.  It represents");
        lines.emplace_back(
            "your true buying power, Which means that It is in terms of today's dollars.");
        lines.emplace_back(kBlankLine);
        lines.emplace_back(std::string(27, ' ') + "YEAR BY YEAR WITHDRAWAL ANALYSIS:");
        lines.emplace_back(kBlankLine);
        lines.emplace_back("     VARIABLE" + std::string(42, ' ') + "YEARLY            YEARLY");
        lines.emplace_back(
            "Yr.  MONTHLY            ENDING       TRUE WORTH        INTEREST          TAXES");
        // Without the tax per withdrawal the fields are 13, 16, 16, 16 and 16 wide, so here the
        // first two headings end at columns 15 and 31.
        lines.emplace_back(
            "#    WITHDRAWAL         BALANCE      OF BALANCE        EARNED            PAID");
    }
    lines.emplace_back(kBlankLine);

    // The variable withdrawal month by month against the retirement balance.
    double b = ps.EndBal;
    double w = ps.VarWdr;
    // The share of the final balance that is left in today's money, used to scale each later
    // balance. A zero balance would divide by zero, so the factor is then 1.
    const double k = ps.EndBal == 0 ? 1 : ps.TrueWorth / ps.EndBal;
    double totalWithdrawn = 0;
    double totalTaxes = 0;
    double totalInterest = 0;
    for (int y = 1; y <= years; ++y) {
        // The step works month by month, hence the yearly interest rate divided by 12. Nothing
        // else in the loop changes b, so the step must come before the worth and the row, which
        // use the balance at the year's end.
        const RetirementYear year =
            StepRetirementYear(b, w, ps.RIntRate / 12, ps.RTaxRate, taxesOnInterest);
        const double yearInterest = year.interest;
        const double yearWithdrawn = year.withdrawn;
        // Where the withdrawals are taxed, the report states a year's tax as twelve times one
        // withdrawal's.
        double yearTaxes = taxesOnInterest ? year.taxes : 0;
        // Carries the worth on from retirement through y more years of inflation. With k = 0.5, a
        // balance of 580,000 and a rate of 0.03, year 1 gives 580,000 * 0.5 * 0.97 = 281,300.
        const double worth = b * k * std::pow(1 - ps.InfRate, y);

        std::string row;
        row.reserve(80);
        appendYear(row, y);
        appendColumn(row, w, kSmallMoney, 13);
        if (!taxesOnInterest) {
            // With a withdrawal of 2,000 and a rate of 0.15 the row shows 300, while 3,600 goes
            // into the total. The year's figure has no column of its own here.
            const double taxPerWithdrawal = w * ps.RTaxRate;
            yearTaxes = w * 12 * ps.RTaxRate;
            appendColumn(row, taxPerWithdrawal, kSmallMoney, 12);
            appendColumn(row, b, kMoney, 16);
            appendColumn(row, worth, kMoney, 16);
            appendColumn(row, yearInterest, kMoney, 16);
        } else {
            appendColumn(row, b, kMoney, 16);
            appendColumn(row, worth, kMoney, 16);
            appendColumn(row, yearInterest, kMoney, 16);
            appendColumn(row, yearTaxes, kMoney, 16);
        }
        lines.push_back(std::move(row));

        totalInterest = totalInterest + yearInterest;
        totalTaxes = totalTaxes + yearTaxes;
        totalWithdrawn = totalWithdrawn + yearWithdrawn;
        // Raised only after the row and the totals are done, so year 1 shows VarWdr itself. At a
        // rate of 0.03, 2,000 becomes 2,060 for year 2.
        w = w * (1 + ps.InfRate);
    }

    lines.emplace_back(kBlankLine);
    // These three totals are the sums kept in the loop, so they cover just the years listed and
    // are zero when there are none.
    lines.push_back(
        concat({"Total amount of all withdrawals is ", formatNumber(totalWithdrawn, kMoney)}));
    lines.push_back(concat(
        {"Total amount of taxes paid during retirement is ", formatNumber(totalTaxes, kMoney)}));
    lines.push_back(concat({"Total amount of interest earned during retirement is ",
                            formatNumber(totalInterest, kMoney)}));
    return lines;
}

} // namespace nestwise
