// SPDX-License-Identifier: GPL-3.0-or-later
// The explanation's fill: every placeholder on the worked plan against what the main screen and
// the reports show, the rules of the fill (order, every place, the search after each value, the
// escaping), the shipped template as the RTF reader and unrtf read it once filled, and where
// the template is found.
#include "ExplanationFill.h"
#include "DataFiles.h"
#include "ExplanationDocument.h"
#include "ExplanationTemplate.h"
#include "Format.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "ReportEntries.h"
#include "ReportLines.h"
#include "RtfReader.h"
#include "StrangeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace nestwise::test {
namespace {

const std::string kDataDir = NESTWISE_TEST_DATA_DIR;
const QString kTemplate = QStringLiteral(NESTWISE_EXPLANATION_TEMPLATE);

std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// A plan entered from a golden case's estimates file, with both projections run, as the
// explanation command runs them.
struct Plan {
    PlanState ps;
    InMemoryScreen screen{ps};

    explicit Plan(const std::string& folder) {
        InitPlanState(ps);
        std::string error;
        const Estimates estimates =
            readCaseEstimates(kDataDir + "/" + folder + "/estimates.rpe", error);
        EXPECT_EQ(error, "");
        enter(estimates, ps, screen);
        compute();
    }
    void compute() {
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
        EXPECT_EQ(ps.Prompt, "");
    }
    std::map<std::string_view, std::string> values() const {
        const PlaceholderValues v = placeholderValues(ps, explanationTexts(screen));
        EXPECT_EQ(v.message, "");
        std::map<std::string_view, std::string> byName;
        for (std::size_t i = 0; i < kPlaceholders.size(); ++i)
            byName[kPlaceholders[i]] = v.values[i];
        return byName;
    }
};

// The text after a line's fixed beginning, from the report line that starts with it.
std::string after(const ReportLines& lines, std::string_view beginning) {
    for (const std::string& line : lines)
        if (line.starts_with(beginning)) return line.substr(beginning.size());
    ADD_FAILURE() << "no report line begins with " << beginning;
    return {};
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(". ") + 1);
    return text;
}

// The monthly withdrawal in the last row of the withdrawal report's table (columns 3-15).
std::string lastReportedWithdrawal(const ReportLines& lines, int years) {
    const std::string year = (years < 10 ? " " : "") + std::to_string(years);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->starts_with(year + " ")) return trimmed(line->substr(2, 13));
    return {};
}

double moneyValue(std::string text) {
    std::erase(text, '$');
    std::erase(text, ',');
    return std::stod(text);
}

// ---------------------------------------------------------------------------------------------
// The worked plan: balance 10000, 200 a month growing 4 % a year for 20 years at 11 %, no
// pre-retirement tax, inflation 3; then 25 years of withdrawing at 7 % taxed at 30.

TEST(WorkedPlanExplanation, EveryPlaceholderQuotesTheScreenAndTheReports) {
    Plan plan("report-worked-plan");
    auto v = plan.values();
    const ReportLines savings = BuildSavingsReport(plan.ps, savingsReportTexts(plan.screen));
    const ReportLines withdrawal =
        BuildWithdrawalReport(plan.ps, withdrawalReportTexts(plan.screen));

    EXPECT_EQ(v["xtypeofplan"], "Tax Deferred (401k)");
    EXPECT_EQ(v["xbal"], "$10,000.00");
    EXPECT_EQ(v["xbal"], trimmed(after(savings, "Your beginning balance is ")));
    EXPECT_EQ(v["xdep"],
              trimmed(after(savings, "The deposit amount during just the first year is ")));
    EXPECT_EQ(v["xperiod"], trimmed(after(savings, "Your deposits are applied once every ")));
    EXPECT_EQ(v["xfreq"], "monthly");
    EXPECT_EQ(v["xydi"], "4");
    EXPECT_EQ(v["xinterest"], "11");
    EXPECT_EQ(v["xtax"], "0"); // the box is empty on a tax-deferred plan
    EXPECT_EQ(v["xinflation"], "3");
    EXPECT_EQ(v["xyears"], "20");
    EXPECT_EQ(v["xendbal"], "$293,723.81");
    EXPECT_EQ(v["xendbal"], plan.screen.text(Box::txtEndBal));
    EXPECT_EQ(v["xworth"], "$159,725.34");
    EXPECT_EQ(v["xworth"], plan.screen.text(Box::txtTrueWorth));
    EXPECT_EQ(v["xtotdep"], "$71,467.39");
    EXPECT_EQ(v["xtotdep"], after(savings, "Total Deposits Applied   "));
    EXPECT_EQ(v["xtotint"], after(savings, "Total Interest Earned    "));
    EXPECT_EQ(v["xtottax"], after(savings, "Total Taxes on Interest  "));
    EXPECT_EQ(v["xlastdep"], "$421.37"); // year 20's deposit in the savings table
    EXPECT_EQ(v["xRinterest"], "7");
    EXPECT_EQ(v["xRtax"], "30");
    EXPECT_EQ(v["xtypeoftax"], "on each withdrawal amount");
    EXPECT_EQ(v["xRinflation"], "3");
    EXPECT_EQ(v["xRyears"], "25");
    EXPECT_EQ(v["xfixedwdr"], "$2,075.98");
    EXPECT_EQ(v["xfixedwdr"],
              trimmed(after(withdrawal,
                            "Monthly amount for fixed withdrawals throughout retirement is ")));
    // 293,723.81 x (1.07 ^ (1/12) - 1), worked by hand: 1,660.757...
    EXPECT_EQ(v["xintwdr"], "$1,660.76");
    EXPECT_EQ(v["xvarwdr"], plan.screen.text(Box::txtVarWdr));
    EXPECT_EQ(v["xvarwdr"], lastReportedWithdrawal(withdrawal, 1));
    EXPECT_EQ(v["xwdrworth"], "$601.52");
    EXPECT_EQ(v["xwdrworth"],
              trimmed(after(withdrawal, "True worth of each monthly withdrawal below is ")));
    // The total of the fixed withdrawals: 300 of them, each $2,075.98 to the cent.
    EXPECT_NEAR(moneyValue(v["xtotvarwdr"]), 300 * 2075.98, 300 * 0.005);
    EXPECT_EQ(v["xlastwdr"], "$3,212.28");
    EXPECT_EQ(v["xlastwdr"], lastReportedWithdrawal(withdrawal, 25));
}

// The last variable withdrawal is the last month's withdrawal of the withdrawal report, on
// every golden plan.
class LastWithdrawal : public ::testing::TestWithParam<const char*> {};

TEST_P(LastWithdrawal, IsTheReportsLastMonth) {
    Plan plan(GetParam());
    const ReportLines withdrawal =
        BuildWithdrawalReport(plan.ps, withdrawalReportTexts(plan.screen));
    const int years = static_cast<int>(plan.ps.WdrYrs);
    const std::string expected = years >= 1 ? lastReportedWithdrawal(withdrawal, years) : "$0.00";
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(plan.values()["xlastwdr"], expected);
}

INSTANTIATE_TEST_SUITE_P(GoldenPlans, LastWithdrawal,
                         ::testing::Values("report-worked-plan", "report-worked-plan-fully-taxed",
                                           "report-varied-weekly", "report-roth-varied-increases",
                                           "report-zero-years"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---------------------------------------------------------------------------------------------
// Plans that reach the other words.

// The texts of a tax-deferred plan whose deposit increase box holds the text given.
ExplanationTexts typed(std::string ydi, std::string type = std::string(kTaxDeferred)) {
    ExplanationTexts texts;
    texts.comType = std::move(type);
    texts.txtYDI = std::move(ydi);
    return texts;
}

TEST(PlanExplanation, PlanTypesGiveTheirWordsAndEmptyTaxBoxesGiveZero) {
    // A Roth plan leaves both tax boxes empty.
    Plan roth("report-roth-varied-increases");
    ASSERT_EQ(roth.screen.text(Box::txtTax), "");
    ASSERT_EQ(roth.screen.text(Box::txtRTax), "");
    auto v = roth.values();
    EXPECT_EQ(v["xtypeofplan"], "Non-Taxed");
    EXPECT_EQ(v["xtypeoftax"], "(Non-taxed savings plan chosen)");
    EXPECT_EQ(v["xtax"], "0");
    EXPECT_EQ(v["xRtax"], "0");
    EXPECT_EQ(v["xperiod"], "three months");
    EXPECT_EQ(v["xfreq"], "quarterly");
    EXPECT_EQ(v["xydi"], "Varied");

    Plan taxed("report-worked-plan-fully-taxed");
    v = taxed.values();
    EXPECT_EQ(v["xtypeofplan"], "Fully Taxed");
    EXPECT_EQ(v["xtypeoftax"], "on interest earned per year");
    EXPECT_EQ(v["xtax"], "0");
    EXPECT_EQ(v["xRtax"], "30");
}

TEST(PlanExplanation, VariedRatesAndGrowingDeposits) {
    Plan varied("report-varied-weekly");
    auto v = varied.values();
    EXPECT_EQ(varied.screen.text(Box::txtInt), std::string(kVaried));
    EXPECT_EQ(v["xinterest"], "Varied");
    EXPECT_EQ(v["xperiod"], "week");
    EXPECT_EQ(v["xfreq"], "weekly");

    // The first and the last deposit differ when deposits grow, and agree when they do not.
    Plan plan("report-worked-plan");
    EXPECT_NE(plan.values()["xdep"], plan.values()["xlastdep"]);
    plan.screen.setText(Box::txtYDI, "");
    plan.compute();
    EXPECT_EQ(plan.values()["xdep"], "$200.00");
    EXPECT_EQ(plan.values()["xlastdep"], "$200.00");
}

TEST(PlanExplanation, NoYearsOfSaving) {
    Plan plan("report-zero-years");
    EXPECT_EQ(plan.ps.SavYrs, 0);
    EXPECT_EQ(plan.values()["xlastdep"], "$0.00");
    // An empty years box is quoted as it stands: by nothing.
    ExplanationTexts texts = explanationTexts(plan.screen);
    texts.txtYrs.clear();
    const PlaceholderValues values = placeholderValues(plan.ps, texts);
    EXPECT_EQ(values.values[9], "");
    EXPECT_EQ(replacePlaceholders("[xyears]", values), "[]");

    // A run with no year of saving fills no deposit table, so the first deposit is the
    // deposit box's own, not the one an earlier run left behind, as in the savings report.
    Plan earlier("report-worked-plan");
    EXPECT_EQ(earlier.values()["xdep"], "$200.00");
    earlier.screen.setText(Box::txtYrs, "0");
    earlier.screen.setText(Box::txtDep, "150");
    earlier.compute();
    EXPECT_EQ(earlier.ps.DepAmtYr[1], 200);
    EXPECT_EQ(earlier.values()["xdep"], "$150.00");
}

// The explanation quotes the words of the frequency the projection chose.
TEST(PlanExplanation, DepositWordsAreTheChosenFrequencys) {
    PlanState ps;
    InitPlanState(ps);
    for (std::size_t i = 0; i < kDepositFrequencies.size(); ++i) {
        ps.DepFrequency = i;
        const PlaceholderValues v = placeholderValues(ps, typed(""));
        EXPECT_EQ(v.values[3], kDepositFrequencies[i].period);
        EXPECT_EQ(v.values[4], kDepositFrequencies[i].adjective);
    }
}

// ---------------------------------------------------------------------------------------------
// The rules of the fill, on small sources.

struct FillCase {
    const char* name;
    const char* source;
    ExplanationTexts texts;
    const char* filled;
};

std::ostream& operator<<(std::ostream& out, const FillCase& c) {
    return out << c.name;
}

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, ReplacesAsTheRulesSay) {
    PlanState ps;
    InitPlanState(ps);
    const FilledExplanation result = fillExplanation(GetParam().source, ps, GetParam().texts);
    EXPECT_EQ(result.rtf, GetParam().filled);
    EXPECT_EQ(result.message, "");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Fill,
    ::testing::Values(
        FillCase{"NoPlaceholderLeavesTheSourceAlone", R"({\rtf1 x ydi xyd i\par})", typed("4"),
                 R"({\rtf1 x ydi xyd i\par})"},
        FillCase{"EveryPlaceIsReplaced", R"({\rtf1 xydi, xydi and{\b xydi}})", typed("4"),
                 R"({\rtf1 4, 4 and{\b 4}})"},
        FillCase{"LetterCaseCounts", R"({\rtf1 XYDI xYdi xydi})", typed("4"),
                 R"({\rtf1 XYDI xYdi 4})"},
        // A value holding its own placeholder is put in once at each place; the search goes on
        // after it.
        FillCase{"AValueHoldingItsPlaceholder", "a xydi b xydi", typed("xydi+xydi"),
                 "a xydi+xydi b xydi+xydi"},
        // Placeholders later in the order are still searched for in the values put in before.
        FillCase{"LaterPlaceholdersAreSearchedInValues", "xydi", typed("[xtax]"), "[0]"},
        FillCase{"BackslashesAndBracesAreEscaped", "xydi", typed("\\b {x}"), "\\\\b \\{x\\}"},
        FillCase{"AccentsBecomeCharacterCodes", "xydi", typed("é€"),
                 "{\\uc1\\u233\\'e9}{\\uc1\\u8364\\'80}"},
        FillCase{"BeyondWindows1252HasAStandIn", "xydi", typed("日"), "{\\uc1\\u26085?}"},
        FillCase{"BeyondTheBasicPlaneIsASurrogatePair", "xydi", typed("😀"),
                 "{\\uc1\\u-10179?\\u-8704?}"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Whatever a box holds, the filled document reads back as that text and stays well formed.
TEST(FillEscaping, AnyTextReadsBackAsItself) {
    PlanState ps;
    InitPlanState(ps);
    for (const char* text :
         {"\\", "{", "}", "}}}{{{", "\\par\\b x", "\\'e9", "\\u233?", "\\bin99 x", "café 5 € — “x”",
          "Ελληνικά Привет 日本語 😀", "tab\there"}) {
        const FilledExplanation filled =
            fillExplanation(R"({\rtf1\ansi\ansicpg1251\uc0 [xydi]})", ps, typed(text));
        QTextDocument doc;
        EXPECT_TRUE(readRtf(filled.rtf, doc).wellFormed) << text;
        EXPECT_EQ(doc.toPlainText().toStdString(), "[" + std::string(text) + "]") << text;
    }
}

TEST(FillPlanType, AnUnknownPlanTypeStopsTheFillBeforeAnyChange) {
    PlanState ps;
    InitPlanState(ps);
    const ExplanationTexts texts = typed("4", "Something Else");
    const FilledExplanation stopped = fillExplanation("xydi xtypeofplan xtypeoftax", ps, texts);
    EXPECT_EQ(stopped.message, kIncorrectPlanType);
    EXPECT_EQ(stopped.rtf, "xydi xtypeofplan xtypeoftax");
    // Without the plan type's placeholder nothing is wrong: the tax words are those of a fully
    // taxed plan.
    const FilledExplanation filled = fillExplanation("xydi xtypeoftax", ps, texts);
    EXPECT_EQ(filled.message, "");
    EXPECT_EQ(filled.rtf, "4 on interest earned per year");
}

// ---------------------------------------------------------------------------------------------
// The shipped template.

TEST(ShippedTemplate, UsesEveryPlaceholderAndReadsCleanly) {
    const std::string source = readBytes(kTemplate);
    ASSERT_FALSE(source.empty());
    for (std::string_view placeholder : kPlaceholders)
        EXPECT_NE(source.find(placeholder), std::string::npos) << placeholder;
    QTextDocument doc;
    EXPECT_TRUE(readRtf(source, doc).wellFormed);
    // Each placeholder stands whole in the document's text, not cut by a format code.
    const QString text = doc.toPlainText();
    for (std::string_view placeholder : kPlaceholders)
        EXPECT_TRUE(text.contains(
            QString::fromLatin1(placeholder.data(), static_cast<qsizetype>(placeholder.size()))))
            << placeholder;
}

std::string unrtfText(const QString& path) {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        ADD_FAILURE() << "unrtf is not installed (tools/setup installs it)";
        return {};
    }
    QProcess process;
    process.start(unrtf, {QStringLiteral("--text"), path});
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromLatin1(process.readAllStandardOutput()).toStdString();
}

// The filled worked plan, saved as the window saves it, read by another program.
TEST(ShippedTemplate, UnrtfFindsEveryFigureOfTheFilledWorkedPlan) {
    Plan plan("report-worked-plan");
    const std::string source = readBytes(kTemplate);
    const FilledExplanation filled =
        fillExplanation(source, plan.ps, explanationTexts(plan.screen));
    ASSERT_EQ(filled.message, "");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(filled.rtf.data(), static_cast<qint64>(filled.rtf.size()));
    file.close();

    const std::string text = unrtfText(path);
    for (std::string_view placeholder : kPlaceholders)
        EXPECT_EQ(text.find(placeholder), std::string::npos) << placeholder << " is left";
    const PlaceholderValues values = placeholderValues(plan.ps, explanationTexts(plan.screen));
    for (std::size_t i = 0; i < kPlaceholders.size(); ++i)
        EXPECT_NE(text.find(values.values[i]), std::string::npos)
            << kPlaceholders[i] << " = " << values.values[i];
    // The same figures in the document the window shows.
    QTextDocument doc;
    EXPECT_TRUE(readRtf(filled.rtf, doc).wellFormed);
    const std::string shown = doc.toPlainText().toStdString();
    for (const std::string& value : values.values)
        EXPECT_NE(shown.find(value), std::string::npos) << value;
}

TEST(ShippedTemplate, UnrtfOpensTheTemplate) {
    const std::string text = unrtfText(kTemplate);
    EXPECT_NE(text.find("Your Retirement Plan in Plain Words"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Where the template is found.

TEST(TemplateLookup, TheFirstPlaceThatHoldsItWins) {
    QTemporaryDir first;
    QTemporaryDir second;
    const QString name = QString::fromLatin1(kExplanationTemplate);
    const QStringList paths{first.filePath(name), second.filePath(name)};
    {
        QFile f(second.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 second}");
    }
    EXPECT_EQ(findExplanationTemplate(paths).path, second.filePath(name));
    {
        QFile f(first.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 first}");
    }
    const LoadedTemplate loaded = loadExplanationTemplate(paths);
    EXPECT_EQ(loaded.path, first.filePath(name));
    EXPECT_EQ(loaded.source, "{\\rtf1 first}");
    EXPECT_EQ(loaded.message, "");
}

TEST(TemplateLookup, AMissingTemplateIsNamed) {
    QTemporaryDir dir;
    // A folder of that name is no template.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(kExplanationTemplate)));
    const LoadedTemplate loaded =
        loadExplanationTemplate({dir.filePath(QString::fromLatin1(kExplanationTemplate))});
    EXPECT_TRUE(loaded.source.isEmpty());
    EXPECT_EQ(loaded.message, "The explanation template Explanations.rtf could not be found, so "
                              "no explanation can be shown.");
}

// A template that is no regular file is passed over, and one larger than any template is
// refused unread with the reason: the window neither waits on a pipe nor fills the memory.
TEST(TemplateLookup, StrangeTemplatesAreRefusedUnread) {
    QTemporaryDir dir;
    const QList<test::StrangeFile> files = test::makeStrangeFiles(dir.path(), ".rtf");
    ASSERT_FALSE(files.isEmpty());
    const QString notFound = QStringLiteral("The explanation template Explanations.rtf could not "
                                            "be found, so no explanation can be shown.");
    const QString tooLarge =
        QStringLiteral(" could not be read, so no explanation can be shown.\n\rError number  6 "
                       "was encountered.\n\rError Message:\n\rOverflow: the file is larger "
                       "than 16 MB, more than the program reads");
    for (const test::StrangeFile& file : files) {
        const bool regular = QFileInfo(file.path).isFile();
        const long peakBefore = test::peakMemoryMegabytes();
        const LoadedTemplate loaded = loadExplanationTemplate({file.path});
        EXPECT_LT(test::peakMemoryMegabytes() - peakBefore, 32) << file.what;
        EXPECT_TRUE(loaded.source.isEmpty()) << file.what;
        EXPECT_EQ(loaded.message,
                  regular ? QStringLiteral("The explanation template ") + file.path + tooLarge
                          : notFound)
            << file.what;
    }
}

// The template is looked for where every data file is; from the build tree the program finds
// the build's copy of the shipped template beside it.
TEST(TemplateLookup, FoundWhereTheDataFilesAre) {
    EXPECT_EQ(explanationTemplatePaths(), dataFilePaths(QString::fromLatin1(kExplanationTemplate)));
    const LoadedTemplate loaded = loadExplanationTemplate();
    EXPECT_EQ(loaded.message, "");
    EXPECT_EQ(loaded.path, explanationTemplatePaths().last());
    EXPECT_EQ(loaded.source.toStdString(), readBytes(kTemplate));
}

// ---------------------------------------------------------------------------------------------
// The document the window shows when it opens.

TEST(BuildExplanation, TheWorkedPlanFilledIntoTheDocument) {
    Plan plan("report-worked-plan");
    QTextDocument doc;
    const BuiltExplanation built = buildExplanation(plan.ps, plan.screen, doc, {kTemplate});
    EXPECT_TRUE(built.built);
    EXPECT_EQ(built.message, "");
    EXPECT_EQ(built.rtf,
              fillExplanation(readBytes(kTemplate), plan.ps, explanationTexts(plan.screen)).rtf);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains("Balance available for retirement: $293,723.81"));
    EXPECT_TRUE(text.contains("Variable monthly withdrawal, last year: $3,212.28"));
    for (std::string_view placeholder : kPlaceholders)
        EXPECT_FALSE(text.contains(
            QString::fromLatin1(placeholder.data(), static_cast<qsizetype>(placeholder.size()))))
            << placeholder;
}

TEST(BuildExplanation, WithoutATemplateTheDocumentIsLeftAlone) {
    Plan plan("report-worked-plan");
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText("untouched");
    const BuiltExplanation built = buildExplanation(
        plan.ps, plan.screen, doc, {dir.filePath(QString::fromLatin1(kExplanationTemplate))});
    EXPECT_FALSE(built.built);
    EXPECT_TRUE(built.rtf.empty());
    EXPECT_TRUE(built.message.contains("Explanations.rtf")) << built.message.toStdString();
    EXPECT_EQ(doc.toPlainText(), "untouched");
}

// A template that is no whole RTF document opens nothing, with one message naming the file:
// one without the RTF header, the shipped one cut short, and the shipped one left open.
struct DamagedCase {
    const char* name;
    std::string source;
};

std::ostream& operator<<(std::ostream& out, const DamagedCase& c) {
    return out << c.name;
}

class DamagedTemplate : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTemplate, IsRefusedByName) {
    Plan plan("report-worked-plan");
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kExplanationTemplate));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().source.data(), static_cast<qsizetype>(GetParam().source.size()));
    }
    QTextDocument doc;
    const BuiltExplanation built = buildExplanation(plan.ps, plan.screen, doc, {path});
    EXPECT_FALSE(built.built);
    EXPECT_TRUE(built.rtf.empty());
    EXPECT_EQ(built.message,
              "The explanation template " + path +
                  " is not a complete RTF document, so no explanation can be shown.");
    EXPECT_TRUE(doc.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Templates, DamagedTemplate,
    ::testing::Values(
        DamagedCase{"NoRtfHeader", readBytes(QString::fromStdString(kDataDir) +
                                             "/rtf-interop/fragment-no-header.rtf")},
        DamagedCase{"CutShort", readBytes(kTemplate).substr(0, readBytes(kTemplate).size() / 2)},
        DamagedCase{"LeftOpen", readBytes(kTemplate).substr(0, readBytes(kTemplate).rfind('}'))}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(BuildExplanation, AnUnknownPlanTypeShowsTheTemplateAsLoaded) {
    Plan plan("report-worked-plan");
    plan.screen.select(Combo::comType, "Something Else");
    QTextDocument doc;
    const BuiltExplanation built = buildExplanation(plan.ps, plan.screen, doc, {kTemplate});
    EXPECT_TRUE(built.built);
    EXPECT_EQ(built.message.toStdString(), kIncorrectPlanType);
    EXPECT_EQ(built.rtf, readBytes(kTemplate));
    EXPECT_TRUE(doc.toPlainText().contains("xtypeofplan"));
}

} // namespace
} // namespace nestwise::test
