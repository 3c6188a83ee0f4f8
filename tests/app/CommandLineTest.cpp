// SPDX-License-Identifier: GPL-3.0-or-later
// Reports and the ledger from the command line, through the real executable with no display
// and no platform named: its standard output against the golden folders byte for byte, and
// the exit statuses and messages of a file that cannot be read (a device and a pipe among them)
// and of a plan that fails a check.
#include "Parsers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kData = NESTWISE_TEST_DATA_DIR;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with every display and platform setting taken away, its standard output
// going to a file of the run's own or to `out`.
Outcome run(const std::string& arguments, const std::string& out = {}) {
    // Each run has its own folder: the cases run in parallel.
    static int runs = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + "." + test->name() + "." + std::to_string(++runs);
    for (char& ch : name)
        if (ch == '/') ch = '_';
    const fs::path dir = fs::path(testing::TempDir()) / "nestwise-command-line" / name;
    fs::create_directories(dir);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C '" +
                                std::string(NESTWISE_EXECUTABLE) + "' " + arguments + " >'" +
                                (out.empty() ? (dir / "out").string() : out) + "' 2>'" +
                                (dir / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (out.empty()) r.out = readBytes(dir / "out");
    r.err = readBytes(dir / "err");
    return r;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

struct Golden {
    const char* folder;
    const char* arguments; // before the file
    const char* expected;  // the file of the folder that holds the expected output
};

void PrintTo(const Golden& g, std::ostream* os) {
    *os << g.folder << " " << g.arguments;
}

class CommandLineGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(CommandLineGolden, PrintsTheFolderBytes) {
    const Golden& g = GetParam();
    const Outcome r =
        run(std::string(g.arguments) + " " + quoted(kData / g.folder / "estimates.rpe"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == readBytes(kData / g.folder / g.expected))
        << "output differs from " << (kData / g.folder / g.expected) << ":\n"
        << r.out;
}

constexpr const char* kFolders[] = {"report-worked-plan", "report-worked-plan-fully-taxed",
                                    "report-varied-weekly", "report-zero-years",
                                    "report-roth-varied-increases"};

std::vector<Golden> goldenCases() {
    std::vector<Golden> cases;
    for (const char* folder : kFolders) {
        cases.push_back({folder, "--report savings", "savings.txt"});
        cases.push_back({folder, "--report withdrawal", "withdrawal.txt"});
        cases.push_back({folder, "--ledger", "ledger.csv"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Folders, CommandLineGolden, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             std::string name =
                                 std::string(info.param.folder) + "_" + info.param.expected;
                             for (char& ch : name)
                                 if (ch == '-' || ch == '.') ch = '_';
                             return name;
                         });

// A copy of the worked plan with one line of the file replaced.
fs::path workedPlanWith(int lineNumber, const std::string& line, const char* name) {
    std::istringstream in(readBytes(kData / "report-worked-plan" / "estimates.rpe"));
    std::string text, l;
    for (int n = 1; std::getline(in, l); ++n)
        text += (n == lineNumber ? line + "\r" : l) + "\n";
    const fs::path path = fs::path(testing::TempDir()) / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(CommandLineFailures, AFileThatCannotBeReadGivesItsErrorReportAndStatus2) {
    for (const char* option : {"--report savings", "--ledger"}) {
        const Outcome r = run(std::string(option) + " " + quoted(kData / "no-such-folder.rpe"));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Error number  53 was encountered.\nError Message:\nFile not found\n");
    }
    const fs::path shortFile = fs::path(testing::TempDir()) / "short.rpe";
    std::ofstream(shortFile, std::ios::binary) << "1\r\n3\r\n\"10000\"\r\n";
    const Outcome r = run("--report withdrawal " + quoted(shortFile));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Error number  62 was encountered.\nError Message:\nInput past end of file\n");
}

// A device never ends and a pipe may never deliver: both are refused unread, with the error
// report, rather than filling the memory or waiting for ever.
TEST(CommandLineFailures, ADeviceOrAPipeIsRefusedWithStatus2) {
    const fs::path pipe = fs::path(testing::TempDir()) / "nestwise-pipe.rpe";
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<fs::path, const char*> cases[] = {{"/dev/zero", "a device"}, {pipe, "a pipe"}};
    for (const auto& [path, what] : cases) {
        const Outcome r = run("--report savings " + quoted(path));
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("Error number  75 was encountered.\nError Message:\n"
                                     "Path/File access error: the name is ") +
                             what + ", not a file\n");
    }
    fs::remove(pipe);
}

TEST(CommandLineFailures, APlanThatFailsACheckGivesItsMessageAndStatus3) {
    // Line 6 holds the years of saving.
    const fs::path file = workedPlanWith(6, "\"twenty\"", "bad-years.rpe");
    const std::string message(nestwise::readYears("twenty").message);
    ASSERT_FALSE(message.empty());
    for (const char* option : {"--report savings", "--report withdrawal", "--ledger"}) {
        const Outcome r = run(std::string(option) + " " + quoted(file));
        EXPECT_EQ(r.status, 3) << option;
        EXPECT_EQ(r.out, "") << option;
        EXPECT_EQ(r.err, message + "\n") << option;
    }
}

TEST(CommandLineFailures, AnUnknownReportOrNoFileIsAUsageError) {
    const std::string file = quoted(kData / "report-worked-plan" / "estimates.rpe");
    for (const std::string& arguments : {"--report monthly " + file, std::string("--ledger"),
                                         "--ledger --report savings " + file}) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_NE(r.err, "") << arguments;
    }
}

TEST(CommandLineFailures, OutputThatCannotBeWrittenGivesItsReasonAndStatus4) {
    const std::string file = quoted(kData / "report-worked-plan" / "estimates.rpe");
    for (const char* option : {"--report savings", "--ledger"}) {
        const Outcome r = run(std::string(option) + " " + file, "/dev/full");
        EXPECT_EQ(r.status, 4) << option;
        EXPECT_EQ(r.err, std::string("Could not write the output: ") + std::strerror(ENOSPC) + "\n")
            << option;
    }
}

// Options are read before anything needs a display, so a wrong one is a usage error on any
// machine: Qt's own line, then the usage, which names every exit status.
TEST(CommandLineFailures, AnUnknownOptionIsAUsageErrorWithoutADisplay) {
    for (const char* arguments : {"--foo", "--reportx savings plan.rpe"}) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        const std::string option =
            std::string(arguments + 2).substr(0, std::strcspn(arguments + 2, " "));
        EXPECT_EQ(r.err.rfind("Nestwise: Unknown option '" + option + "'.\nUsage: ", 0), 0u)
            << r.err;
        EXPECT_NE(r.err.find("  4  the output could not be written\n"), std::string::npos) << r.err;
    }
}

} // namespace
