// SPDX-License-Identifier: GPL-3.0-or-later
// --chance through the real executable with no display: its CSV layout, a run with no spread
// against the plan's own figures, another withdrawal, the same bytes for the same seed and
// under any locale, a history run's header, the workbook of the values, and the exit statuses
// and messages of bad settings, settings without their command, bad history files and a plan
// that fails a check.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = NESTWISE_TEST_DATA_DIR;

using namespace nestwise::test;

fs::path scratch(const std::string& name) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir =
        processFolder() / "chance" / (std::string(test->test_suite_name()) + "." + test->name());
    fs::create_directories(dir);
    return dir / name;
}

const std::string kPlan = "'" + (kData / "report-worked-plan" / "estimates.rpe").string() + "'";

std::string line(const std::string& text, int n) {
    std::istringstream in(text);
    std::string l;
    for (int i = 0; i <= n; ++i)
        std::getline(in, l);
    return l;
}

TEST(ChanceCommandLine, NoSpreadIsThePlanInTheCsvLayout) {
    const Outcome r = run(
        "--chance --trials 100 --seed 7 --sd-saving 0 --sd-retirement 0 --sd-inflation 0 " + kPlan);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string head = "Chance of lasting (%),100.0\n"
                             "Trials that lasted,100\n"
                             "Trials,100\n"
                             "Seed,7\n"
                             "SD of interest before retirement (points),0\n"
                             "SD of interest during retirement (points),0\n"
                             "SD of inflation (points),0\n";
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    // Every sustainable withdrawal is the plan's own variable withdrawal ($1,580.23 on the
    // main screen, rounded), cut to the cent below so that it lasts when typed back in.
    EXPECT_EQ(line(r.out, 7), "Sustainable withdrawal at 50 %,1580.22");
    EXPECT_EQ(line(r.out, 11), "Sustainable withdrawal in every trial,1580.22");
    EXPECT_EQ(line(r.out, 13), "Year,Period,p10,p25,p50,p75,p90,p10 today,p25 today,p50 today,"
                               "p75 today,p90 today");
    EXPECT_EQ(line(r.out, 14), "0,Start,10000.00,10000.00,10000.00,10000.00,10000.00,10000.00,"
                               "10000.00,10000.00,10000.00,10000.00");
    // The end of saving: the main screen's end balance and its worth today.
    EXPECT_EQ(line(r.out, 34), "20,Saving,293723.81,293723.81,293723.81,293723.81,293723.81,"
                               "159725.34,159725.34,159725.34,159725.34,159725.34");
    EXPECT_EQ(line(r.out, 59).substr(0, 24), "45,Retirement,0.00,0.00,");
}

// With no spread every trial is the plan: the plan's own withdrawal (to the cent below) lasts
// and a cent more does not; the fixed withdrawal lasts too.
TEST(ChanceCommandLine, AnotherWithdrawalOrTheFixedOne) {
    const std::string still = "--chance --trials 100 --sd-saving 0 --sd-retirement 0 "
                              "--sd-inflation 0 ";
    const std::pair<const char*, const char*> cases[] = {
        {"--withdrawal 1580.22", "Chance of lasting (%),100.0"},
        {"--withdrawal '$1,580.23'", "Chance of lasting (%),0.0"},
        {"--fixed", "Chance of lasting (%),100.0"},
        {"--fixed --withdrawal 5000", "Chance of lasting (%),0.0"},
    };
    for (const auto& [options, chance] : cases) {
        const Outcome r = run(still + options + " " + kPlan);
        ASSERT_EQ(r.status, 0) << options << ": " << r.err;
        EXPECT_EQ(line(r.out, 0), chance) << options;
    }
    // The fixed rule's most is the plan's fixed withdrawal, which does not grow.
    const Outcome fixed = run(still + "--fixed " + kPlan);
    const Outcome variable = run(still + kPlan);
    EXPECT_NE(line(fixed.out, 7), line(variable.out, 7));
}

// Under a German locale the C library would write decimal commas; the values do not change.
TEST(ChanceCommandLine, TheSameBytesUnderAGermanLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/setup generates it)";
    std::setlocale(LC_ALL, "C");
    const std::string arguments = "--chance --trials 300 --seed 5 --sd-saving 12.5 " + kPlan;
    const Outcome c = run(arguments);
    const Outcome german = run(arguments, {}, {}, "de_DE.UTF-8");
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(german.status, 0) << german.err;
    EXPECT_EQ(line(c.out, 4), "SD of interest before retirement (points),12.5");
    EXPECT_TRUE(german.out == c.out) << german.out;
}

TEST(ChanceCommandLine, TheSameSeedGivesTheSameBytes) {
    const Outcome a = run("--chance --trials 500 --seed 42 " + kPlan);
    const Outcome b = run("--chance --trials 500 --seed 42 " + kPlan);
    const Outcome c = run("--chance --trials 500 --seed 43 " + kPlan);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

struct Bad {
    const char* name;
    std::string arguments;
    int status;
    std::string err;
};

void PrintTo(const Bad& b, std::ostream* os) {
    *os << b.name;
}

class ChanceRefused : public ::testing::TestWithParam<Bad> {};

fs::path historyFile(const char* name, const std::string& text) {
    const fs::path path = scratch(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string constantYears(int years) {
    std::string text = "Year,Interest,Inflation\n";
    for (int y = 0; y < years; ++y)
        text += std::to_string(1950 + y) + ",7,3\n";
    return text;
}

// The files a case names, made in the case's own folder (each case runs in its own process):
// {bad} a history file with a cell that is no number, {short} one with too few years and
// {badyears} the worked plan with years of saving that cannot be read, {long} a three-column
// file long enough for the plan and {mix} a four-column one.
std::string withFiles(std::string text) {
    const fs::path bad = historyFile("bad.csv", "1950,7,3\n1951,7%,3\n");
    const fs::path shortFile = historyFile("short.csv", constantYears(44));
    const fs::path huge =
        historyFile("huge.csv", "Year,Interest,Inflation\n1950,7,3\n1951,1e300,3\n");
    std::istringstream in(readBytes(kData / "report-worked-plan" / "estimates.rpe"));
    std::string plan, l;
    for (int n = 1; std::getline(in, l); ++n)
        plan += (n == 6 ? std::string("\"twenty\"\r") : l) + "\n";
    const fs::path badYears = historyFile("bad-years.rpe", plan);
    const fs::path longFile = historyFile("long.csv", constantYears(50));
    std::string mixText = "Year,Stocks,Bonds,Inflation\n";
    for (int y = 0; y < 50; ++y)
        mixText += std::to_string(1950 + y) + (y % 3 ? ",12,4,3\n" : ",-8,6,2\n");
    const fs::path mix = historyFile("mix.csv", mixText);
    for (const auto& [mark, path] : {std::pair{std::string("{bad}"), bad},
                                     {std::string("{short}"), shortFile},
                                     {std::string("{huge}"), huge},
                                     {std::string("{badyears}"), badYears},
                                     {std::string("{long}"), longFile},
                                     {std::string("{mix}"), mix}})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), path.string());
    return text;
}

TEST_P(ChanceRefused, WithItsStatusAndMessage) {
    const Outcome r = run(withFiles(GetParam().arguments));
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, withFiles(GetParam().err));
}

std::vector<Bad> badCases() {
    return {
        {"WithdrawalNotAnAmount", "--chance --withdrawal -5 " + kPlan, 1,
         "Nestwise: --withdrawal: The monthly withdrawal must be an amount of 0 or more.\n"},
        {"WithdrawalEmpty", "--chance --withdrawal '' " + kPlan, 1,
         "Nestwise: --withdrawal: The monthly withdrawal must be an amount of 0 or more.\n"},
        {"HistoryRateTooLarge", "--chance --history '{huge}' --bootstrap " + kPlan, 2,
         "The history file \"{huge}\", line 3: an interest rate above 10,000 % is too large to "
         "compute with.\n"},
        {"TooFewTrials", "--chance --trials 50 " + kPlan, 1,
         "Nestwise: --trials: The number of trials must be a whole number from 100 to "
         "1,000,000.\n"},
        {"SpreadNotANumber", "--chance --sd-saving ten " + kPlan, 1,
         "Nestwise: --sd-saving: The ups and downs must be a number of percentage points from 0 "
         "to 50.\n"},
        {"HistoryWithoutAWay", "--chance --history '{bad}' " + kPlan, 1,
         "Nestwise: give --history with --every-start or --bootstrap.\n"},
        {"WayWithoutHistory", "--chance --bootstrap " + kPlan, 1,
         "Nestwise: --every-start and --bootstrap need --history.\n"},
        {"NoEstimatesFile", "--chance", 1, "Nestwise: give one estimates file.\n"},
        {"HistoryNotThere", "--chance --history /nonexistent/h.csv --every-start " + kPlan, 2,
         "The history file \"/nonexistent/h.csv\" cannot be read: Path not found.\n"},
        // A device is refused unread, not read without end.
        {"HistoryIsADevice", "--chance --history /dev/zero --bootstrap " + kPlan, 2,
         "The history file \"/dev/zero\" cannot be read: Path/File access error: the name is a "
         "device, not a file.\n"},
        {"HistoryCellNotANumber", "--chance --history '{bad}' --bootstrap " + kPlan, 2,
         "The history file \"{bad}\", line 2: \"7%\" is not a number.\n"},
        {"HistoryTooShort", "--chance --history '{short}' --every-start " + kPlan, 2,
         "The history file \"{short}\" holds 44 years; the plan runs 45.\n"},
        {"PlanFailsACheck", "--chance '{badyears}'", 3, "Invalid Number of Years\n"},
        {"StocksAbove100", "--chance --history '{mix}' --every-start --stocks 120 " + kPlan, 1,
         "Nestwise: --stocks: The share of stocks must be a percentage from 0 to 100.\n"},
        {"IncomeNotAnAmount", "--chance --income lots " + kPlan, 1,
         "Nestwise: --income: The other monthly income must be an amount of 0 or more.\n"},
        {"IncomeFromPastRetirement", "--chance --income 100 --income-from 26 " + kPlan, 1,
         "Nestwise: --income-from: The first year of the other income must be a retirement year "
         "from 1 to 25.\n"},
        {"BandOfNothing", "--chance --rule guardrails --guardrail-band 0 " + kPlan, 1,
         "Nestwise: --guardrail-band: The guardrail band must be a percentage above 0 and below "
         "100.\n"},
        {"StepOfEverything", "--chance --rule guardrails --guardrail-step 100 " + kPlan, 1,
         "Nestwise: --guardrail-step: The guardrail step must be a percentage above 0 and below "
         "100.\n"},
    };
}

INSTANTIATE_TEST_SUITE_P(, ChanceRefused, ::testing::ValuesIn(badCases()),
                         [](const ::testing::TestParamInfo<Bad>& info) {
                             return std::string(info.param.name);
                         });

// --rule fixed is --fixed, --rule inflation the default; --curve adds its section after the
// table and leaves every line before it as it was.
TEST(ChanceCommandLine, TheRuleAndTheCurve) {
    const std::string base = "--chance --trials 300 --seed 4 ";
    const Outcome plain = run(base + kPlan);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(run(base + "--rule inflation " + kPlan).out, plain.out);
    EXPECT_EQ(run(base + "--rule fixed " + kPlan).out, run(base + "--fixed " + kPlan).out);
    const Outcome curve = run(base + "--curve " + kPlan);
    ASSERT_EQ(curve.status, 0) << curve.err;
    ASSERT_EQ(curve.out.substr(0, plain.out.size()), plain.out);
    std::istringstream in(curve.out.substr(plain.out.size()));
    std::vector<std::string> rows;
    for (std::string l; std::getline(in, l);)
        rows.push_back(l);
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], "Chance curve: first-year monthly withdrawal,Chance of lasting (%),"
                       "Buying power today");
    // The first point lasts in at least 99 % of the trials, the last in at least 1 %; the
    // withdrawal at 50 % is the sustainable withdrawal at 50 % of the table above.
    EXPECT_GE(std::stod(rows[2].substr(rows[2].find(',') + 1)), 99);
    EXPECT_GE(std::stod(rows[100].substr(rows[100].find(',') + 1)), 1);
    const std::string at50 = line(plain.out, 7).substr(line(plain.out, 7).find(',') + 1);
    EXPECT_EQ(rows[51].substr(0, rows[51].find(',')), at50);
}

// Guardrails and income: their settings head the values, the chance of spending below the
// floor comes with them, and the spending of every retirement year follows the table.
TEST(ChanceCommandLine, GuardrailsAndIncomeWithTheirSpending) {
    const Outcome r = run(withFiles("--chance --history '{mix}' --every-start --stocks 60 "
                                    "--stocks-retirement 40 --income 400 --income-from 5 "
                                    "--income-fixed --rule guardrails --guardrail-band 25 "
                                    "--guardrail-step 5 ") +
                          kPlan);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* row :
         {"\nStocks in the mix before retirement (%),60\n",
          "\nStocks in the mix during retirement (%),40\n", "\nSpending rule,guardrails\n",
          "\nGuardrail band (%),25\n", "\nGuardrail step (%),5\n",
          "\nOther monthly income in the dollars of its first year (fixed),400.00\n",
          "\nIncome from retirement year,5\n", "\nSpending floor (% of the first year's),80\n",
          "\nChance that spending falls below the floor (%),",
          "\n\nRetirement year,Spending,p10,p25,p50,p75,p90,p10 today,p25 today,p50 today,"
          "p75 today,p90 today\n1,Monthly,",
          "\n25,Monthly,"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row;
    EXPECT_EQ(r.out.find("Chance curve"), std::string::npos);
}

// The header names the file and the way it ran instead of the spreads it does not use, and
// the starting years that failed: a withdrawal that lasts on a file of 7 % and 3 % every year,
// from a file (with a byte-order mark) whose first year loses 60 %, fails from that year only.
TEST(ChanceCommandLine, EveryStartingYearOfAHistoryFile) {
    std::string text = "\xEF\xBB\xBF" + constantYears(47);
    text.replace(text.find("1950,7,3"), 8, "1950,-60,3");
    const fs::path file = historyFile("chance-constant.csv", text);
    const Outcome r =
        run("--chance --history '" + file.string() + "' --every-start --withdrawal 900 " + kPlan);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(line(r.out, 0), "Chance of lasting (%),66.7");
    EXPECT_EQ(line(r.out, 1), "Trials that lasted,2");
    EXPECT_EQ(line(r.out, 2), "Trials,3");
    EXPECT_EQ(line(r.out, 3), "History file," + file.string());
    EXPECT_EQ(line(r.out, 4), "Years from the file,every starting year");
    EXPECT_EQ(line(r.out, 5), "Sustainable withdrawal at 50 %,936.42");
    EXPECT_EQ(line(r.out, 9), "Sustainable withdrawal in every trial,790.36");
    EXPECT_EQ(line(r.out, 10), "Worst starting year,1950");
    EXPECT_EQ(line(r.out, 11), "Failed starting years,1950");
}

struct Usage {
    const char* name;
    const char* arguments; // before the plan
    const char* message;
};

void PrintTo(const Usage& u, std::ostream* os) {
    *os << u.name;
}

class ChanceSettingWithoutItsCommand : public ::testing::TestWithParam<Usage> {};

// A setting without its command would be ignored and the window would open, which with no
// display ends the program: it is a usage error, its line and the usage line, and nothing runs.
TEST_P(ChanceSettingWithoutItsCommand, IsAUsageErrorWithoutADisplay) {
    const Outcome r = run(withFiles(GetParam().arguments) + " " + kPlan);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string first = "Nestwise: " + std::string(GetParam().message) + "\nUsage: ";
    EXPECT_EQ(r.err.rfind(first, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n', first.size()), r.err.size() - 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    , ChanceSettingWithoutItsCommand,
    ::testing::Values(
        Usage{"Trials", "--trials 500", "--trials goes with --chance."},
        Usage{"Seed", "--seed 3", "--seed goes with --chance."},
        Usage{"SdSaving", "--sd-saving 5", "--sd-saving goes with --chance."},
        Usage{"SdRetirement", "--sd-retirement 5", "--sd-retirement goes with --chance."},
        Usage{"SdInflation", "--sd-inflation 5", "--sd-inflation goes with --chance."},
        Usage{"History", "--history h.csv --every-start", "--history goes with --chance."},
        Usage{"EveryStart", "--every-start", "--every-start goes with --chance."},
        Usage{"Bootstrap", "--bootstrap", "--bootstrap goes with --chance."},
        Usage{"Withdrawal", "--withdrawal 1000", "--withdrawal goes with --chance."},
        Usage{"Fixed", "--fixed", "--fixed goes with --chance."},
        Usage{"WithAReport", "--report savings --seed 3", "--seed goes with --chance."},
        Usage{"TrialsWithEveryStart", "--chance --history h.csv --every-start --trials 500",
              "--trials does not go with --every-start: each starting year of the "
              "file is one trial."},
        Usage{"ExactWithChance", "--chance --exact", "--exact goes with --ledger."},
        Usage{"Stocks", "--stocks 60", "--stocks goes with --chance."},
        Usage{"StocksRetirement", "--stocks-retirement 60",
              "--stocks-retirement goes with --chance."},
        Usage{"Income", "--income 900", "--income goes with --chance."},
        Usage{"IncomeFrom", "--income-from 3", "--income-from goes with --chance."},
        Usage{"IncomeFixed", "--income-fixed", "--income-fixed goes with --chance."},
        Usage{"Rule", "--rule guardrails", "--rule goes with --chance."},
        Usage{"GuardrailBand", "--guardrail-band 25", "--guardrail-band goes with --chance."},
        Usage{"GuardrailStep", "--guardrail-step 5", "--guardrail-step goes with --chance."},
        Usage{"Curve", "--curve", "--curve goes with --chance."},
        Usage{"StocksWithoutHistory", "--chance --stocks 60",
              "--stocks and --stocks-retirement go with a --history file of stocks and bonds "
              "(four columns)."},
        Usage{"StocksWithThreeColumns",
              "--chance --history '{long}' --every-start "
              "--stocks-retirement 50",
              "--stocks and --stocks-retirement go with a --history file of stocks and bonds "
              "(four columns)."},
        Usage{"IncomeFromWithoutIncome", "--chance --income-from 3",
              "--income-from goes with --income."},
        Usage{"IncomeFixedWithoutIncome", "--chance --income-fixed",
              "--income-fixed goes with --income."},
        Usage{"UnknownRule", "--chance --rule bend", "--rule is inflation, fixed or guardrails."},
        Usage{"FixedWithGuardrails", "--chance --fixed --rule guardrails",
              "--fixed is --rule fixed: give one rule."},
        Usage{"BandWithoutGuardrails", "--chance --guardrail-band 25",
              "--guardrail-band goes with --rule guardrails."},
        Usage{"StepWithTheFixedRule", "--chance --rule fixed --guardrail-step 5",
              "--guardrail-step goes with --rule guardrails."},
        Usage{"CurveWithAWorkbook", "--chance --curve --xlsx chance.xlsx",
              "--curve goes with the CSV: the workbook always has the chance curve."}),
    [](const ::testing::TestParamInfo<Usage>& info) { return std::string(info.param.name); });

const fs::path kPython = NESTWISE_PYTHON3;

// The workbook of the values, read by openpyxl: the same rows as the CSV, each figure a number
// cell, the amounts with the currency format.
TEST(ChanceCommandLine, TheValuesAsAWorkbookOfNumbers) {
    if (!fs::exists(kPython)) GTEST_SKIP() << "python3 is not installed";
    const std::string arguments = "--chance --trials 200 --seed 3 " + kPlan;
    const Outcome csv = run(arguments);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const fs::path book = scratch("chance.xlsx");
    const Outcome written = run(arguments + " --xlsx '" + book.string() + "'");
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "");
    const fs::path cells = scratch("cells");
    const std::string command = "'" + kPython.string() + "' '" NESTWISE_WORKBOOK_DUMP "' '" +
                                book.string() + "' >'" + cells.string() + "'";
    const int raw = std::system(command.c_str());
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 3) GTEST_SKIP() << "python3-openpyxl is missing";
    ASSERT_EQ(raw, 0);
    std::map<std::string, std::vector<std::string>> got;
    std::istringstream in(readBytes(cells));
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> f;
        std::istringstream parts(l);
        for (std::string part; std::getline(parts, part, '\t');)
            f.push_back(part);
        if (f.size() == 5) got[f[0]] = f;
    }
    const std::string chance = line(csv.out, 0).substr(line(csv.out, 0).find(',') + 1);
    EXPECT_EQ(got["A1"][2], "'Chance of lasting (%)'");
    EXPECT_EQ(got["B1"][1], "n");
    EXPECT_EQ(std::stod(got["B1"][2]), std::stod(chance));
    EXPECT_EQ(got["B4"][1], "s"); // the seed, every digit kept
    EXPECT_EQ(got["B4"][2], "'3'");
    const std::string at50 = line(csv.out, 7).substr(line(csv.out, 7).find(',') + 1);
    EXPECT_EQ(got["B8"][1], "n");
    EXPECT_EQ(got["B8"][4], "$#,##0.00;-$#,##0.00");
    EXPECT_NEAR(std::stod(got["B8"][2]), std::stod(at50), 0.001);
    // Year 20's median, as the CSV's row 35 has it.
    const std::string row20 = line(csv.out, 34);
    EXPECT_EQ(got["A35"][2], "20");
    EXPECT_EQ(got["B35"][2], "'Saving'");
    EXPECT_EQ(got["E35"][1], "n");
    std::vector<std::string> f;
    std::istringstream parts(row20);
    for (std::string part; std::getline(parts, part, ',');)
        f.push_back(part);
    ASSERT_EQ(f.size(), 12u);
    EXPECT_NEAR(std::stod(got["E35"][2]), std::stod(f[4]), 0.005);
}

TEST(ChanceCommandLine, AWorkbookThatCannotBeWrittenGivesTheErrorReportAndStatus4) {
    const Outcome r = run("--chance --trials 100 " + kPlan + " --xlsx '" +
                          scratch("missing").string() + "/chance.xlsx'");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error number  76 was encountered.\nError Message:\nPath not found\n");
}

// The program copied to a folder without the workbook writer beside it: a workbook asked for
// is refused with the reason, not a bare device error, and nothing is left at the target.
TEST(ChanceCommandLine, AMissingWorkbookWriterIsSaidInWords) {
    const fs::path alone = scratch("alone");
    fs::create_directories(alone);
    fs::copy_file(NESTWISE_EXECUTABLE, alone / "nestwise", fs::copy_options::overwrite_existing);
    const fs::path target = scratch("chance.xlsx");
    const fs::path err = scratch("err");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C '" +
                                (alone / "nestwise").string() + "' --chance --trials 100 " + kPlan +
                                " --xlsx '" + target.string() + "' >/dev/null 2>'" + err.string() +
                                "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 4);
    const std::string said = readBytes(err);
    EXPECT_EQ(line(said, 0), "Error number  57 was encountered.");
    EXPECT_EQ(line(said, 2).rfind("Device I/O error: the workbook writer could not be loaded: ", 0),
              0u)
        << said;
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
