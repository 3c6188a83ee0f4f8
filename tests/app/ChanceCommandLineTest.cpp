// SPDX-License-Identifier: GPL-3.0-or-later
// --chance through the real executable with no display: its CSV layout, a run with no spread
// against the plan's own figures, the same bytes for the same seed, and the exit statuses and
// messages of bad settings, bad history files and a plan that fails a check.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kData = NESTWISE_TEST_DATA_DIR;

using namespace nestwise::test;

fs::path scratch(const std::string& name) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(testing::TempDir()) / "nestwise-chance" /
                         (std::string(test->test_suite_name()) + "." + test->name());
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
                             "Trials,100\n"
                             "Seed,7\n"
                             "SD of interest before retirement (points),0\n"
                             "SD of interest during retirement (points),0\n"
                             "SD of inflation (points),0\n";
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    // Every sustainable withdrawal is the plan's own variable withdrawal ($1,580.23 on the
    // main screen, rounded), cut to the cent below so that it lasts when typed back in.
    EXPECT_EQ(line(r.out, 6), "Sustainable withdrawal at 50 %,1580.22");
    EXPECT_EQ(line(r.out, 11), "Year,Period,p10,p25,p50,p75,p90,p10 today,p25 today,p50 today,"
                               "p75 today,p90 today");
    EXPECT_EQ(line(r.out, 12), "0,Start,10000.00,10000.00,10000.00,10000.00,10000.00,10000.00,"
                               "10000.00,10000.00,10000.00,10000.00");
    // The end of saving: the main screen's end balance and its worth today.
    EXPECT_EQ(line(r.out, 32), "20,Saving,293723.81,293723.81,293723.81,293723.81,293723.81,"
                               "159725.34,159725.34,159725.34,159725.34,159725.34");
    EXPECT_EQ(line(r.out, 57).substr(0, 24), "45,Retirement,0.00,0.00,");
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
// {badyears} the worked plan with years of saving that cannot be read.
std::string withFiles(std::string text) {
    const fs::path bad = historyFile("bad.csv", "1950,7,3\n1951,7%,3\n");
    const fs::path shortFile = historyFile("short.csv", constantYears(44));
    std::istringstream in(readBytes(kData / "report-worked-plan" / "estimates.rpe"));
    std::string plan, l;
    for (int n = 1; std::getline(in, l); ++n)
        plan += (n == 6 ? std::string("\"twenty\"\r") : l) + "\n";
    const fs::path badYears = historyFile("bad-years.rpe", plan);
    for (const auto& [mark, path] : {std::pair{std::string("{bad}"), bad},
                                     {std::string("{short}"), shortFile},
                                     {std::string("{badyears}"), badYears}})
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
    };
}

INSTANTIATE_TEST_SUITE_P(, ChanceRefused, ::testing::ValuesIn(badCases()),
                         [](const ::testing::TestParamInfo<Bad>& info) {
                             return std::string(info.param.name);
                         });

TEST(ChanceCommandLine, EveryStartingYearOfAHistoryFile) {
    const fs::path file = historyFile("chance-constant.csv", constantYears(47));
    const Outcome r = run("--chance --history '" + file.string() + "' --every-start " + kPlan);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(line(r.out, 1), "Trials,3");
}

} // namespace
