// SPDX-License-Identifier: GPL-3.0-or-later
// The report line builders: whole reports against golden files made from a case's estimates,
// the withdrawal table against the engine's own retirement tables, and the parts of the lines
// that the golden cases do not all reach (deposit blocks, frequency words, schedules, rows
// with oversized or negative figures).
#include "ReportLines.h"
#include "Format.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "ReportEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace nestwise::test {
namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = NESTWISE_REPORTS_DATA_DIR;
const fs::path kActualDir = NESTWISE_REPORTS_ACTUAL_DIR;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The report as its text file holds it: every line ended by CR LF.
std::string asFile(const ReportLines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

ReportLines splitFile(const std::string& text) {
    ReportLines lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    if (from != text.size()) lines.push_back(text.substr(from) + "<no CR LF at the end>");
    return lines;
}

// A plan state and an in-memory main screen with the case's estimates entered and both
// projections run, as the report commands run them.
struct Plan {
    PlanState ps;
    InMemoryScreen screen{ps};

    Plan() { InitPlanState(ps); }
    void compute() {
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
    }
    ReportLines savings() const { return BuildSavingsReport(ps, savingsReportTexts(screen)); }
    ReportLines withdrawal() const {
        return BuildWithdrawalReport(ps, withdrawalReportTexts(screen));
    }
};

// ---------------------------------------------------------------------------------------------
// Golden cases: tests/data/<case>/estimates.rpe, an estimates file as the program saves it,
// and the expected report text file.

struct GoldenCase {
    const char* folder;
    const char* report; // "savings" or "withdrawal"
};

std::ostream& operator<<(std::ostream& out, const GoldenCase& c) {
    return out << c.folder << "/" << c.report;
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesCharacterForCharacter) {
    const GoldenCase& c = GetParam();
    const fs::path folder = kDataDir / c.folder;
    std::string error;
    const Estimates estimates = readCaseEstimates((folder / "estimates.rpe").string(), error);
    ASSERT_TRUE(error.empty()) << error;

    Plan plan;
    enter(estimates, plan.ps, plan.screen);
    plan.compute();
    ASSERT_EQ(plan.ps.Prompt, "") << "the case's estimates do not pass the checks";

    const ReportLines actual =
        std::string_view(c.report) == "savings" ? plan.savings() : plan.withdrawal();
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_FALSE(actual[i].empty()) << "line " << i << " is empty, which ends a report";

    const fs::path expectedPath = folder / (std::string(c.report) + ".txt");
    const std::string expected = readBytes(expectedPath);
    if (expected != asFile(actual)) {
        // Leave what was built beside the build, for a person to compare and, once every
        // difference is understood, to take as the new expected file.
        const fs::path out = kActualDir / c.folder / (std::string(c.report) + ".txt");
        fs::create_directories(out.parent_path());
        std::ofstream(out, std::ios::binary) << asFile(actual);
        ADD_FAILURE() << "report differs from " << expectedPath << "; built report left in " << out;
        EXPECT_EQ(splitFile(expected), actual);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenReport,
    ::testing::Values(
        // The worked plan: balance 10000, deposit 200 a month growing 4 % a year for 20 years
        // at 11 %, no pre-retirement tax, inflation 3; then 25 years of withdrawing at 7 %
        // taxed at 30.
        GoldenCase{"report-worked-plan", "savings"}, GoldenCase{"report-worked-plan", "withdrawal"},
        // The worked plan as a fully taxed plan with the pre-retirement tax left empty, so that
        // the savings results stay those of the worked plan; taxes fall on the retirement
        // interest.
        GoldenCase{"report-worked-plan-fully-taxed", "savings"},
        GoldenCase{"report-worked-plan-fully-taxed", "withdrawal"},
        // A fully taxed plan with 52 deposits a year, and interest and tax rates that vary:
        // interest 8 % for 3 years, 7.5 % for 4, 6.25 % for 3; tax 28 % for 5 years, then 25 %
        // for 5.
        GoldenCase{"report-varied-weekly", "savings"},
        GoldenCase{"report-varied-weekly", "withdrawal"},
        // Nothing to project: no years of saving and no years of withdrawing, so both tables
        // have their headings and no rows.
        GoldenCase{"report-zero-years", "savings"}, GoldenCase{"report-zero-years", "withdrawal"},
        // A Roth plan with quarterly deposits whose yearly increase varies (5 % for 2 years, 0
        // for 1, 2.5 % for 3) and no inflation; the retirement tax box is empty on this plan
        // type.
        GoldenCase{"report-roth-varied-increases", "savings"},
        GoldenCase{"report-roth-varied-increases", "withdrawal"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        std::string name = std::string(info.param.folder) + "_" + info.param.report;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// The worked figures of the plan appear where the reports quote them.
TEST(WorkedPlanReports, QuoteTheWorkedFigures) {
    std::string error;
    const Estimates estimates =
        readCaseEstimates((kDataDir / "report-worked-plan" / "estimates.rpe").string(), error);
    ASSERT_TRUE(error.empty()) << error;
    Plan plan;
    enter(estimates, plan.ps, plan.screen);
    plan.compute();
    const ReportLines savings = plan.savings();
    EXPECT_EQ(savings[6], "The deposit amount during just the first year is $200.00.");
    // Year 2 deposits 208 a month; year 20 ends on the balance available for retirement.
    EXPECT_EQ(savings[23].substr(0, 15), " 2      $208.00");
    EXPECT_EQ(savings[41].substr(0, 31), "20      $421.37     $293,723.81");
    EXPECT_EQ(savings[41].substr(31, 16), "     $159,725.34");
    const ReportLines withdrawal = plan.withdrawal();
    EXPECT_EQ(withdrawal[3], "Your beginning retirement balance is $293,723.81.");
    EXPECT_EQ(withdrawal[11],
              "Monthly amount for fixed withdrawals throughout retirement is $2,075.98.");
    EXPECT_EQ(withdrawal[13], "True worth of each monthly withdrawal below is $601.52.");
    EXPECT_EQ(withdrawal[22].substr(0, 15), " 1    $1,580.23");
    // The last year's balance is empty to within rounding.
    EXPECT_EQ(withdrawal[46].substr(27, 16), "           $0.00");
}

// ---------------------------------------------------------------------------------------------
// The withdrawal table is worked out by the report itself; it must tell the same story as the
// retirement tables of the withdrawal projection, to the cent.

struct CrossCheck {
    const char* name;
    std::string_view type;
    const char* inflation;
    const char* balance;
    const char* retirementTax;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const CrossCheck& c, std::ostream* os) {
    *os << c.name;
}

class WithdrawalTable : public ::testing::TestWithParam<CrossCheck> {};

TEST_P(WithdrawalTable, AgreesWithTheRetirementTables) {
    const CrossCheck& c = GetParam();
    Plan plan;
    plan.screen.select(Combo::comType, c.type);
    for (auto [box, text] : {std::pair{Box::txtBal, c.balance},
                             {Box::txtDep, "150"},
                             {Box::txtYDI, "2"},
                             {Box::txtYrs, "15"},
                             {Box::txtInt, "8"},
                             {Box::txtInf, c.inflation},
                             {Box::txtRYrs, "30"},
                             {Box::txtRInt, "6"},
                             {Box::txtRTax, c.retirementTax}})
        plan.screen.setText(box, text);
    plan.compute();
    ASSERT_EQ(plan.ps.Prompt, "");
    const ReportLines lines = plan.withdrawal();
    const bool fullyTaxed = c.type == kFullyTaxed;
    const std::size_t first = fullyTaxed ? 29 : 22;
    ASSERT_EQ(lines.size(), first + 30 + 4);
    const PlanState& ps = plan.ps;
    double withdrawn = 0, taxes = 0, interest = 0;
    for (int y = 1; y <= 30; ++y) {
        const std::string& row = lines[first + static_cast<std::size_t>(y) - 1];
        const auto col = [&](std::size_t from, std::size_t width) {
            const std::string field = row.substr(from - 1, width);
            return field.substr(field.find_first_not_of(' '));
        };
        const auto money = [](double v) { return formatNumber(v, "$###,###,##0.00"); };
        SCOPED_TRACE("year " + std::to_string(y) + ": " + row);
        EXPECT_EQ(col(1, 2), std::to_string(y));
        EXPECT_EQ(col(3, 13), formatNumber(ps.WdrYr[y] / 12, "$###,##0.00"));
        if (fullyTaxed) {
            EXPECT_EQ(col(16, 16), money(ps.RBalYr[y]));
            EXPECT_EQ(col(32, 16), money(ps.RWorthYr[y]));
            EXPECT_EQ(col(48, 16), money(ps.RIntEarnYr[y]));
            EXPECT_EQ(col(64, 16), money(ps.RTaxYr[y]));
        } else {
            EXPECT_EQ(col(16, 12), formatNumber(ps.RTaxYr[y] / 12, "$###,##0.00"));
            EXPECT_EQ(col(28, 16), money(ps.RBalYr[y]));
            EXPECT_EQ(col(44, 16), money(ps.RWorthYr[y]));
            EXPECT_EQ(col(60, 16), money(ps.RIntEarnYr[y]));
        }
        withdrawn += ps.WdrYr[y];
        taxes += ps.RTaxYr[y];
        interest += ps.RIntEarnYr[y];
    }
    const std::size_t tail = first + 31;
    EXPECT_EQ(lines[tail],
              "Total amount of all withdrawals is " + formatNumber(withdrawn, "$###,###,##0.00"));
    EXPECT_EQ(lines[tail + 1], "Total amount of taxes paid during retirement is " +
                                   formatNumber(taxes, "$###,###,##0.00"));
    EXPECT_EQ(lines[tail + 2], "Total amount of interest earned during retirement is " +
                                   formatNumber(interest, "$###,###,##0.00"));
}

INSTANTIATE_TEST_SUITE_P(
    Plans, WithdrawalTable,
    ::testing::Values(CrossCheck{"taxes_on_withdrawals", kTaxDeferred, "3", "20000", "25"},
                      CrossCheck{"taxes_on_interest", kFullyTaxed, "3", "20000", "25"},
                      CrossCheck{"no_inflation", kTaxDeferred, "0", "20000", "25"},
                      CrossCheck{"not_taxed", kNotTaxed, "4", "", ""},
                      CrossCheck{"fully_taxed_no_inflation", kFullyTaxed, "", "1000", "33"}),
    [](const ::testing::TestParamInfo<CrossCheck>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Parts of the savings report, on plan states set up directly: the builders read nothing else.

SavingsReportTexts fixedTexts() {
    return {"10000", "200", "", "11", "", "3"};
}

// The lines from the deposit sentence's successor up to the blank line before the interest.
ReportLines depositBlock(const ReportLines& lines) {
    ReportLines block;
    for (std::size_t i = 6; i < lines.size() && lines[i].rfind("Your estimated interest", 0) != 0;
         ++i)
        block.push_back(lines[i]);
    if (!block.empty()) block.pop_back(); // the blank line that separates the blocks
    return block;
}

struct DepositCase {
    const char* name;
    const char* dep;
    const char* ydi;
    ReportLines block;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const DepositCase& c, std::ostream* os) {
    *os << c.name;
}

class DepositBlock : public ::testing::TestWithParam<DepositCase> {};

TEST_P(DepositBlock, TakesItsFormFromTheIncreaseAndDepositBoxes) {
    const DepositCase& c = GetParam();
    PlanState ps;
    InitPlanState(ps);
    ps.DepInterval = 1;
    ps.DepAmtYr[1] = 1234.5;
    ps.YdiVarList[1] = "              5  2";
    ps.YdiVarList[2] = "           12.5 10";
    SavingsReportTexts texts = fixedTexts();
    texts.txtDep = c.dep;
    texts.txtYDI = c.ydi;
    EXPECT_EQ(depositBlock(BuildSavingsReport(ps, texts)), c.block);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DepositBlock,
    ::testing::Values(
        DepositCase{"fixed_increase",
                    "1234.50",
                    "4.5",
                    {"The deposit amount during just the first year is $1,234.50.",
                     "Each subsequent year, the deposit is increased by",
                     "a rate of 4.5% over the preceeding year."}},
        DepositCase{"varied_increase",
                    "1234.50",
                    "Varied",
                    {"The deposit amount during just the first year is $1,234.50.",
                     "Your deposits are increased from each previous year",
                     "using deposit increase rates that vary as follows:", " ",
                     "           Rate  Years", "             5%   2", "          12.5%  10"}},
        DepositCase{"fixed_amount", "1234.50", "", {"They are each a fixed amount of $1,234.50."}},
        DepositCase{"varied_amounts",
                    "Varied",
                    "",
                    {"They are variable amounts and each amount is shown in the report."}}),
    [](const ::testing::TestParamInfo<DepositCase>& info) { return info.param.name; });

// With no year of saving the deposit tables are not filled, so what an earlier run left in
// DepAmtYr(1) must not be quoted: the sentence quotes the deposit box.
TEST(DepositSentence, WithNoYearOfSavingQuotesTheDepositBox) {
    PlanState ps;
    InitPlanState(ps);
    ps.DepInterval = 1;
    ps.DepAmtYr[1] = 100; // left by an earlier run with a deposit of 100
    ps.SavYrs = 0;
    SavingsReportTexts texts = fixedTexts();
    texts.txtDep = "250";
    EXPECT_EQ(depositBlock(BuildSavingsReport(ps, texts)),
              ReportLines{"They are each a fixed amount of $250.00."});
    texts.txtYDI = "4";
    EXPECT_EQ(depositBlock(BuildSavingsReport(ps, texts)).front(),
              "The deposit amount during just the first year is $250.00.");
    ps.SavYrs = 1; // a year of saving: the table is the plan's own
    EXPECT_EQ(depositBlock(BuildSavingsReport(ps, texts)).front(),
              "The deposit amount during just the first year is $100.00.");
}

struct FrequencyCase {
    const char* frequency;
    const char* sentence;
    const char* heading;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << "frequency " << c.frequency;
}

class FrequencyWordsTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(FrequencyWordsTest, NameThePeriodAndHeadTheDepositColumn) {
    const FrequencyCase& c = GetParam();
    PlanState ps;
    InitPlanState(ps);
    ps.DepFrequency = frequencyForText(c.frequency);
    const ReportLines lines = BuildSavingsReport(ps, fixedTexts());
    EXPECT_EQ(lines[5], c.sentence);
    const std::string& heading = lines[16];
    EXPECT_EQ(heading, c.heading);
    // YEARLY stands at column 56 whatever the adjective, the adjective above DEPOSIT.
    EXPECT_EQ(heading.substr(55, 6), "YEARLY");
    EXPECT_EQ(lines[17].substr(8, 7), "DEPOSIT");
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, FrequencyWordsTest,
    ::testing::Values(
        FrequencyCase{"52", "Your deposits are applied once every week.",
                      "        WEEKLY                                         YEARLY      YEARLY "
                      "TAXES"},
        FrequencyCase{"26", "Your deposits are applied once every two weeks.",
                      "        BI-WEEKLY                                      YEARLY      YEARLY "
                      "TAXES"},
        FrequencyCase{"12", "Your deposits are applied once every month.",
                      "        MONTHLY                                        YEARLY      YEARLY "
                      "TAXES"},
        FrequencyCase{"4", "Your deposits are applied once every three months.",
                      "        QUARTERLY                                      YEARLY      YEARLY "
                      "TAXES"},
        FrequencyCase{"2", "Your deposits are applied once every six months.",
                      "        SEMI-ANNUAL                                    YEARLY      YEARLY "
                      "TAXES"},
        FrequencyCase{"1", "Your deposits are applied once every year.",
                      "        YEARLY                                         YEARLY      YEARLY "
                      "TAXES"}),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) {
        return std::string("per_year_") + info.param.frequency;
    });

TEST(SavingsReport, QuotesTheRatesAsTypedAndZeroForAnEmptyBox) {
    PlanState ps;
    InitPlanState(ps);
    ps.DepInterval = 1;
    const ReportLines lines = BuildSavingsReport(ps, {"$1,000", "", "", "07.50", "", ""});
    EXPECT_EQ(lines[3], "Your beginning balance is $1,000.00.");
    EXPECT_EQ(lines[8], "Your estimated interest rate is 07.50%.");
    EXPECT_EQ(lines[10], "Your estimated tax rate is 0%.");
    EXPECT_EQ(lines[12], "Your estimated inflation rate is 0%.");
}

TEST(SavingsReport, ListsUpToNinetyNineStepsAndStopsAtTheFirstShortCell) {
    PlanState ps;
    InitPlanState(ps);
    ps.DepInterval = 1;
    for (int cell = 1; cell <= kMaxYears; ++cell)
        ps.IntVarList[static_cast<std::size_t>(cell)] =
            report::rightAligned(std::to_string(cell % 9 + 1), 15) + "  1";
    // Short cells end the tax schedule after its second step, whatever follows.
    ps.TaxVarList[1] = "             20  4";
    ps.TaxVarList[2] = "           22.5 95";
    ps.TaxVarList[3] = "        ";
    ps.TaxVarList[4] = "             30  1";
    SavingsReportTexts texts = fixedTexts();
    texts.txtInt = "Varied";
    texts.txtTax = "Varied";
    const ReportLines lines = BuildSavingsReport(ps, texts);
    EXPECT_EQ(lines[8], "Your estimated interest rates are variable as follows:");
    EXPECT_EQ(lines[9], " ");
    EXPECT_EQ(lines[10], "           Rate  Years");
    EXPECT_EQ(lines[11], "             2%   1");
    EXPECT_EQ(lines[10 + 99], "             1%   1");
    EXPECT_EQ(lines[10 + 100], " ");
    const ReportLines taxBlock(lines.begin() + 111, lines.begin() + 115);
    EXPECT_EQ(taxBlock, (ReportLines{"Your estimated tax rates are variable as follows:", " ",
                                     "           Rate  Years", "            20%   4"}));
    EXPECT_EQ(lines[115], "          22.5%  95");
    EXPECT_EQ(lines[116], " ");
}

TEST(RateLine, ShowsTheValueFieldWithoutItsFirstCharacterThenTheYears) {
    // The value 7.5 for 3 years, as a variance form writes it.
    EXPECT_EQ(report::rateLine("            7.5  3"), "           7.5%   3");
    EXPECT_EQ(report::rateLine("      123456789 12"), "     123456789%  12");
    // A value field of fifteen characters loses its first one.
    EXPECT_EQ(report::rateLine("123456789012345  9"), "23456789012345%   9");
}

TEST(SavingsReport, YearRowsLineUpByColumns) {
    PlanState ps;
    InitPlanState(ps);
    ps.DepInterval = 1;
    ps.SavYrs = 10;
    for (int y = 1; y <= 10; ++y) {
        ps.DepAmtYr[y] = 100.0 * y;
        ps.BalYr[y] = 1234.565 * y;
        ps.WorthYr[y] = 1000.0 * y;
        ps.IntEarnYr[y] = 12.5;
        ps.TaxPaidYr[y] = 0;
    }
    ps.TotDep = 5500;
    const ReportLines lines = BuildSavingsReport(ps, fixedTexts());
    ASSERT_EQ(lines.size(), 20u + 10 + 4);
    EXPECT_EQ(lines[20], " 1      $100.00       $1,234.57       $1,000.00          $12.50"
                         "           $0.00");
    EXPECT_EQ(lines[29], "10    $1,000.00      $12,345.65      $10,000.00          $12.50"
                         "           $0.00");
    EXPECT_EQ(lines[30], " ");
    EXPECT_EQ(lines[31], "Total Deposits Applied   $5,500.00");
    EXPECT_EQ(lines[32], "Total Interest Earned    $0.00");
    EXPECT_EQ(lines[33], "Total Taxes on Interest  $0.00");
}

// A figure wider than its field is written whole, one blank after its neighbour; only that row
// shifts to the right.
TEST(SavingsReport, AnOversizedFigureIsNeverCutNorRunsIntoItsNeighbour) {
    PlanState ps;
    InitPlanState(ps);
    ps.DepInterval = 1;
    ps.SavYrs = 2;
    ps.DepAmtYr[1] = 123456789.0; // "$123,456,789.00": 15 characters in a field of 13
    ps.BalYr[1] = 1.0e13;         // "$10,000,000,000,000.00": 22 in a field of 16
    ps.DepAmtYr[2] = 1;
    const ReportLines lines = BuildSavingsReport(ps, fixedTexts());
    EXPECT_EQ(lines[20], " 1 $123,456,789.00 $10,000,000,000,000.00           $0.00           "
                         "$0.00           $0.00");
    // A figure exactly as wide as its field ("$1,234,567,890.12" is 16) keeps its blank too.
    ps.BalYr[2] = 1234567890.12;
    EXPECT_EQ(BuildSavingsReport(ps, fixedTexts())[21],
              " 2        $1.00 $1,234,567,890.12           $0.00           $0.00           $0.00");
    EXPECT_EQ(lines[21], " 2        $1.00           $0.00           $0.00           $0.00"
                         "           $0.00");
}

// ---------------------------------------------------------------------------------------------
// Parts of the withdrawal report.

TEST(WithdrawalReport, AnyTypeButFullyTaxedTakesTaxesFromEachWithdrawal) {
    PlanState ps;
    InitPlanState(ps);
    for (const char* type : {"Tax Deferred (401k)", "Not Taxed (Roth IRA)", "", "fully taxed"}) {
        const ReportLines lines =
            BuildWithdrawalReport(ps, {type, "7", "30", "3", "$0.00", "$0.00"});
        EXPECT_EQ(lines[19], "Yr.  MONTHLY     FROM EACH          ENDING       TRUE WORTH        "
                             "INTEREST")
            << type;
    }
}

TEST(WithdrawalReport, QuotesRatesAndResultsAsTheyStand) {
    PlanState ps;
    InitPlanState(ps);
    const ReportLines a = BuildWithdrawalReport(
        ps, {std::string(kNotTaxed), "6.5", "", "", "$1,234,567.89", "$12.00"});
    EXPECT_EQ(a[5], "Your estimated interest rate during retirement is 6.5%.");
    EXPECT_EQ(a[7], "Your estimated tax rate during retirement is 0%.");
    EXPECT_EQ(a[9], "Your estimated inflation rate is 0%.");
    EXPECT_EQ(a[11],
              "Monthly amount for fixed withdrawals throughout retirement is $1,234,567.89.");
    EXPECT_EQ(a[13], "True worth of each monthly withdrawal below is $12.00.");
    const ReportLines b =
        BuildWithdrawalReport(ps, {std::string(kFullyTaxed), "", "30", "2.5", "$1.00", "$2.00"});
    EXPECT_EQ(b[10], "Your estimated interest rate during retirement is 0%.");
    EXPECT_EQ(b[12], "Your estimated tax rate during retirement is 30%.");
    EXPECT_EQ(b[14], "Your estimated inflation rate during retirement is 2.5%.");
}

// A last balance a hair below zero shows with its minus sign in front of the dollar sign, and a
// worth ratio of 1 when there was no balance to start from.
TEST(WithdrawalReport, NegativeBalancesShowAMinusSign) {
    PlanState ps;
    InitPlanState(ps);
    ps.EndBal = 1200;
    ps.TrueWorth = 600;
    ps.VarWdr = 101.03;
    ps.WdrYrs = 1;
    const ReportLines a =
        BuildWithdrawalReport(ps, {std::string(kTaxDeferred), "", "", "", "$100.00", "$50.00"});
    EXPECT_EQ(a[22], " 1      $101.03       $0.00         -$12.36          -$6.18           $0.00");
    ps.EndBal = 0;
    ps.TrueWorth = 0;
    ps.InfRate = 0.5;
    ps.VarWdr = 10;
    const ReportLines b =
        BuildWithdrawalReport(ps, {std::string(kTaxDeferred), "", "", "50", "$0.00", "$0.00"});
    // The balance runs to -120 and is worth half that after a year at 50 % inflation.
    EXPECT_EQ(b[22], " 1       $10.00       $0.00        -$120.00         -$60.00           $0.00");
    EXPECT_EQ(b[24], "Total amount of all withdrawals is $120.00");
}

} // namespace
} // namespace nestwise::test
