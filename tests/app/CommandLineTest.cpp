// SPDX-License-Identifier: GPL-3.0-or-later
// Reports and the ledger from the command line, through the real executable with no display
// and no platform named: its standard output against the golden folders byte for byte, and
// the exit statuses and messages of a file that cannot be read (a device and a pipe among them)
// and of a plan that fails a check; and the ledger's workbook as the spreadsheet peers read it
// (openpyxl, every cell; LibreOffice Calc in German, the numbers it shows and the sums it
// computes itself).
#include "Parsers.h"

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
        cases.push_back({folder, "--ledger --exact", "ledger-exact.csv"});
    }
    // The chance of lasting is byte-stable for a seed, on any number of cores; the package's own
    // test compares the installed program with this golden too.
    cases.push_back({"report-worked-plan", "--chance --trials 1000 --seed 1", "chance.csv"});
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
    const fs::path path = ownFolder() / name;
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
    const fs::path shortFile = ownFolder() / "short.rpe";
    std::ofstream(shortFile, std::ios::binary) << "1\r\n3\r\n\"10000\"\r\n";
    const Outcome r = run("--report withdrawal " + quoted(shortFile));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Error number  62 was encountered.\nError Message:\nInput past end of file\n");
}

// A device never ends and a pipe may never deliver: both are refused unread, with the error
// report, rather than filling the memory or waiting for ever.
TEST(CommandLineFailures, ADeviceOrAPipeIsRefusedWithStatus2) {
    const fs::path pipe = ownFolder() / "nestwise-pipe.rpe";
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

// Figures too large to count in cents: the ledger to the cent is refused with the engine's
// message and status 3, while the exact ledger and the reports are still written.
TEST(CommandLineFailures, ALedgerTooLargeForCentsGivesItsMessageAndStatus3) {
    // Line 3 holds the current balance.
    const fs::path file = workedPlanWith(3, "\"1000000000000000\"", "huge-balance.rpe");
    const Outcome cents = run("--ledger " + quoted(file));
    EXPECT_EQ(cents.status, 3);
    EXPECT_EQ(cents.out, "");
    EXPECT_EQ(cents.err,
              "This amount makes the figures too large to compute.  Enter a smaller amount.\n");
    for (const char* option : {"--ledger --exact", "--report savings"}) {
        const Outcome r = run(std::string(option) + " " + quoted(file));
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_NE(r.out, "") << option;
    }
}

TEST(CommandLineFailures, AnUnknownReportOrNoFileIsAUsageError) {
    const std::string file = quoted(kData / "report-worked-plan" / "estimates.rpe");
    for (const std::string& arguments :
         {"--report monthly " + file, std::string("--ledger"), "--ledger --report savings " + file,
          "--exact " + file, "--report savings --xlsx out.xlsx " + file}) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 1) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_NE(r.err, "") << arguments;
    }
}

TEST(CommandLineFailures, OutputThatCannotBeWrittenGivesItsReasonAndStatus4) {
    const std::string file = quoted(kData / "report-worked-plan" / "estimates.rpe");
    for (const char* option : {"--report savings", "--ledger", "--chance --trials 100"}) {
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

// The fields of one CSV line, with quoted fields unquoted.
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            out.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line != "\r") rows.push_back(csvFields(line));
    return rows;
}

// "-12.50" as cents.
long long centsOf(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return std::llround(v * 100);
}

std::string cellName(std::size_t row, std::size_t column) {
    return std::string(1, static_cast<char>('A' + column)) + std::to_string(row + 1);
}

// The ledger of the varied weekly plan as CSV to the cent, and its workbook.
struct LedgerFiles {
    std::vector<std::vector<std::string>> csv;
    fs::path workbook;
};

LedgerFiles ledgerFiles(const fs::path& folder) {
    const std::string plan = quoted(kData / "report-varied-weekly" / "estimates.rpe");
    LedgerFiles files;
    const Outcome csv = run("--ledger " + plan);
    EXPECT_EQ(csv.status, 0);
    files.csv = csvRows(csv.out);
    files.workbook = folder / "ledger.xlsx";
    const Outcome book = run("--ledger " + plan + " --xlsx " + quoted(files.workbook));
    EXPECT_EQ(book.status, 0) << book.err;
    EXPECT_EQ(book.out, "");
    EXPECT_EQ(book.err, "");
    return files;
}

const fs::path kPython = NESTWISE_PYTHON3;
const fs::path kSoffice = NESTWISE_SOFFICE;
const fs::path kPdftotext = NESTWISE_PDFTOTEXT;

// Every cell of the workbook, read by openpyxl: each text a text, each year and month a whole
// number, each amount a number or, on a period's totals, a formula, with the currency format
// and the CSV's value cached; the totals SUM their period's months; the header row is frozen;
// and the sheet prints landscape, one page wide, with the header row on every page.
TEST(LedgerWorkbook, EveryCellAsTheCsvHasItForOpenpyxl) {
    if (!fs::exists(kPython)) GTEST_SKIP() << "python3 is not installed";
    const fs::path folder = ownFolder();
    const LedgerFiles files = ledgerFiles(folder);
    const std::string command = "'" + kPython.string() + "' '" NESTWISE_WORKBOOK_DUMP "' " +
                                quoted(files.workbook) + " >" + quoted(folder / "cells");
    const int raw = std::system(command.c_str());
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 3) GTEST_SKIP() << "python3-openpyxl is missing";
    ASSERT_EQ(raw, 0);

    struct Cell {
        std::string type, value, cached, format;
    };
    std::map<std::string, Cell> cells;
    std::string frozen, print;
    std::istringstream in(readBytes(folder / "cells"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, '\t');)
            f.push_back(part);
        if (f.size() == 2 && f[0] == "frozen") frozen = f[1];
        if (f.size() == 6 && f[0] == "print") print = line;
        if (f.size() == 5) cells[f[0]] = {f[1], f[2], f[3], f[4]};
    }
    EXPECT_EQ(frozen, "A2");
    // Orientation, pages wide and high (0: as many as needed), fitting on, repeated rows.
    EXPECT_EQ(print, "print\tlandscape\t1\t0\tTrue\t$1:$1");

    std::size_t seen = 0;
    // Sheet rows of each period's months (the header is row 1), and of its totals.
    std::map<std::string, std::pair<std::size_t, std::size_t>> months;
    std::map<std::string, std::size_t> totals;
    for (std::size_t r = 0; r < files.csv.size(); ++r) {
        const std::vector<std::string>& row = files.csv[r];
        ASSERT_EQ(row.size(), 8u);
        const bool month = r > 0 && std::isdigit(static_cast<unsigned char>(row[1][0]));
        if (month) {
            auto& range = months.try_emplace(row[0], r + 1, r + 1).first->second;
            range.second = r + 1;
        }
        if (row[1] == "total") totals[row[0]] = r;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string name = cellName(r, c);
            SCOPED_TRACE(name + " \"" + row[c] + "\"");
            const auto it = cells.find(name);
            if (row[c].empty()) {
                EXPECT_EQ(it, cells.end());
                continue;
            }
            ASSERT_NE(it, cells.end());
            ++seen;
            const Cell& cell = it->second;
            if (c == 0 || (c == 1 && !month) || r == 0) {
                EXPECT_EQ(cell.type, "s");
                EXPECT_EQ(cell.value, "'" + row[c] + "'");
            } else if (c < 3) {
                EXPECT_EQ(cell.type, "n");
                EXPECT_EQ(cell.value, row[c]);
                EXPECT_EQ(cell.format, "General");
            } else {
                EXPECT_EQ(cell.format, "$#,##0.00;-$#,##0.00");
                EXPECT_EQ(centsOf(cell.cached), centsOf(row[c]));
                // The rounding is against exact totals the sheet does not hold: numbers.
                const bool formula = row[1] == "total";
                EXPECT_EQ(cell.type, formula ? "f" : "n");
                if (!formula) {
                    EXPECT_EQ(centsOf(cell.value), centsOf(row[c]));
                }
            }
        }
    }
    EXPECT_EQ(seen, cells.size()) << "the workbook has cells the CSV file does not";
    ASSERT_EQ(months.size(), 2u);
    for (const auto& [period, range] : months) {
        SCOPED_TRACE(period);
        for (const std::string column : {"D", "E", "F", "G"})
            EXPECT_EQ(cells[column + std::to_string(totals[period] + 1)].value,
                      "'=SUM(" + column + std::to_string(range.first) + ":" + column +
                          std::to_string(range.second) + ")'");
    }
}

// "-$1.234,56" as LibreOffice shows money in German, as cents; -1 marks a field that is not
// German money (a number left as text would show as "1234.56").
long long germanCents(std::string text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (text.empty() || text[0] != '$') return -1;
    std::string digits;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '.') continue;
        if (text[i] == ',' && i + 3 == text.size()) continue;
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
        digits += text[i];
    }
    if (text.size() < 5 || text[text.size() - 3] != ',') return -1;
    const long long cents = std::stoll(digits);
    return negative ? -cents : cents;
}

// LibreOffice Calc in German reads every amount as a number: it shows it with the German
// decimal comma and grouping, and the totals it computes itself (the file's formulas are
// recalculated on loading) are the program's sums to the cent.
TEST(LedgerWorkbook, LibreOfficeInGermanReadsNumbersAndSumsThem) {
    if (!fs::exists(kSoffice)) GTEST_SKIP() << "LibreOffice Calc is not installed";
    const fs::path folder = ownFolder();
    const LedgerFiles files = ledgerFiles(folder);
    // A profile of its own: German, and formulas of a workbook always recalculated.
    fs::create_directories(folder / "profile" / "user");
    std::ofstream(folder / "profile" / "user" / "registrymodifications.xcu")
        << R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>de-DE</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)";
    const std::string command =
        "cd " + quoted(folder) + " && LC_ALL=de_DE.UTF-8 timeout 180 '" + kSoffice.string() +
        "' -env:UserInstallation=file://" + (folder / "profile").string() +
        " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76'"
        " --outdir " +
        quoted(folder / "out") + " ledger.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::vector<std::string>> shown =
        csvRows(readBytes(folder / "out" / "ledger.csv"));
    ASSERT_EQ(shown.size(), files.csv.size());
    for (std::size_t r = 0; r < shown.size(); ++r) {
        ASSERT_EQ(shown[r].size(), files.csv[r].size()) << r;
        for (std::size_t c = 0; c < shown[r].size(); ++c) {
            const std::string& ours = files.csv[r][c];
            SCOPED_TRACE(cellName(r, c) + " \"" + ours + "\" shown as \"" + shown[r][c] + "\"");
            if (r > 0 && c >= 3 && !ours.empty()) {
                const long long cents = centsOf(ours);
                EXPECT_EQ(germanCents(shown[r][c]), cents);
            } else {
                EXPECT_EQ(shown[r][c], ours);
            }
        }
    }
}

// LibreOffice prints the workbook like a report: every page begins with the eight column
// names in one line, and every row of the ledger is printed whole on some page, so no page
// holds only some of the columns.
TEST(LedgerWorkbook, LibreOfficePrintsEveryColumnOnEachPageUnderTheHeader) {
    if (!fs::exists(kSoffice)) GTEST_SKIP() << "LibreOffice Calc is not installed";
    if (!fs::exists(kPdftotext)) GTEST_SKIP() << "pdftotext is not installed";
    const fs::path folder = ownFolder();
    const LedgerFiles files = ledgerFiles(folder);
    const std::string command = "cd " + quoted(folder) + " && timeout 180 '" + kSoffice.string() +
                                "' -env:UserInstallation=file://" + (folder / "profile").string() +
                                " --headless --convert-to pdf --outdir " + quoted(folder / "out") +
                                " ledger.xlsx >/dev/null 2>&1 && '" + kPdftotext.string() +
                                "' -layout out/ledger.pdf out/ledger.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = readBytes(folder / "out" / "ledger.txt");

    auto words = [](const std::string& line) {
        std::vector<std::string> out;
        std::istringstream in(line);
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    };
    const std::vector<std::string> header = files.csv.at(0);
    std::size_t pages = 0, rows = 0;
    // pdftotext ends every page with a form feed.
    std::istringstream in(text);
    for (std::string page; std::getline(in, page, '\f');) {
        std::istringstream lines(page);
        std::vector<std::vector<std::string>> printed;
        for (std::string line; std::getline(lines, line);)
            if (!words(line).empty()) printed.push_back(words(line));
        if (printed.empty()) continue;
        ++pages;
        SCOPED_TRACE("page " + std::to_string(pages));
        EXPECT_EQ(printed[0], header);
        for (std::size_t l = 1; l < printed.size(); ++l) {
            const std::vector<std::string>& w = printed[l];
            ASSERT_TRUE(w[0] == "saving" || w[0] == "retirement") << page;
            // A month shows its year, month and five amounts; a period's rows their label and
            // the balance at least.
            const bool month = std::isdigit(static_cast<unsigned char>(w[1][0]));
            EXPECT_GE(w.size(), month ? 8u : 3u) << page;
            ++rows;
        }
    }
    EXPECT_EQ(rows, files.csv.size() - 1);
    // Landscape, a page holds a few dozen rows.
    EXPECT_LE(pages, (rows + 29) / 30);
    RecordProperty("pages", static_cast<int>(pages));
}

TEST(LedgerWorkbook, AWorkbookThatCannotBeWrittenGivesTheErrorReportAndStatus4) {
    const fs::path folder = ownFolder();
    const Outcome r = run("--ledger " + quoted(kData / "report-worked-plan" / "estimates.rpe") +
                          " --xlsx " + quoted(folder / "missing" / "ledger.xlsx"));
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error number  76 was encountered.\nError Message:\nPath not found\n");
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
