// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessChance.h"

#include "Chance.h"
#include "ChanceEntries.h"
#include "ChanceWorkbook.h"
#include "EstimatesFile.h"
#include "FileErrors.h"
#include "Headless.h"
#include "History.h"
#include "HistoryFile.h"
#include "Parsers.h"
#include "Projections.h"
#include "WorkbookFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <memory>

namespace nestwise {

namespace {

// Defines the command-line options of the chance trials and carries out the command. printChance
// reads the settings into one ChanceOptions, refuses combinations that do not go together,
// computes the estimates file into a plan, adds the history file if one is named, and only then
// runs the trials and writes a CSV or a workbook. Usage errors return 1, through usage for the
// message alone or refuseUsage to add the usage line; later failures return the statuses of
// Headless.h. The readers share one convention: an empty string means the value was accepted.
int usage(const std::string& text) {
    writeHeadlessMessage(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") +
                                     QString::fromStdString(text));
    return 1;
}

// The same words as the window's withdrawal box, read by the engine's amount reader.
std::string readWithdrawal(std::string_view text, double& value) {
    const Parsed p = readAmount(text);
    // Zero is accepted; empty text, a negative amount, infinity and NaN are refused, and `value`
    // is then left as it was.
    if (text.empty() || !p.ok() || !std::isfinite(p.value) || p.value < 0)
        return "The monthly withdrawal must be an amount of 0 or more.";
    value = p.value;
    return {};
}

} // namespace

// The usage line is the first line of the parser's help text, cut at its first line feed. Without
// a line feed indexOf gives -1, and left(-1) returns the whole text.
int refuseUsage(const QCommandLineParser& parser, const QString& text) {
    const QString help = parser.helpText();
    writeHeadlessMessage(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + text +
                                     QLatin1Char('\n') +
                                     help.left(help.indexOf(QLatin1Char('\n'))));
    return 1;
}

// A setting added here also belongs in kChanceSettings, which Run.cpp walks to refuse settings
// given without --chance. Left out of that list, such a setting given alone would open the window
// instead of being refused.
void describeChanceOptions(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        QStringLiteral("chance"),
        QStringLiteral("Print the chance that the money lasts, the sustainable withdrawals and "
                       "the balance's percentiles by year, as CSV, and exit.")));
    // Adds an option that takes a value. No default is given to the parser: the defaults named in
    // the help texts are only words, and an option not given leaves the ChanceOptions member at
    // its initial value, so the two must be changed together.
    auto value = [&](const char* name, const char* help, const char* valueName) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                            QString::fromLatin1(valueName)));
    };
    value("trials", "With --chance: the number of trials (default 10000).", "N");
    value("seed", "With --chance: the seed of the random draws (default 1).", "S");
    value("sd-saving",
          "With --chance: ups and downs of the interest before retirement, in "
          "percentage points (default 10).",
          "P");
    value("sd-retirement",
          "With --chance: ups and downs of the interest during retirement "
          "(default 8).",
          "P");
    value("sd-inflation", "With --chance: ups and downs of inflation (default 1).", "P");
    // The two layouts are told apart after reading, by the history's fourColumns; the stock shares
    // below are accepted only with the second.
    value("history",
          "With --chance: the yearly figures from a CSV file of year, interest percent (the "
          "year's total return), inflation percent; or of year, stocks percent, bonds percent, "
          "inflation percent.",
          "FILE.csv");
    parser.addOption(QCommandLineOption(QStringLiteral("every-start"),
                                        QStringLiteral("With --history: one trial from every "
                                                       "starting year of the file.")));
    parser.addOption(QCommandLineOption(QStringLiteral("bootstrap"),
                                        QStringLiteral("With --history: years drawn at random "
                                                       "from the file.")));
    value("withdrawal",
          "With --chance: the first retirement year's monthly withdrawal to test, before tax "
          "(default the plan's own).",
          "AMOUNT");
    parser.addOption(QCommandLineOption(
        QStringLiteral("fixed"),
        QStringLiteral("With --chance: test the plan's fixed withdrawal (or the one given), the "
                       "same every year instead of growing with inflation; --rule fixed.")));
    value("stocks",
          "With a --history file of year, stocks percent, bonds percent, inflation percent: the "
          "share of stocks in the mix before retirement, rebalanced every year (default 100).",
          "P");
    value("stocks-retirement",
          "With such a file: the share of stocks in the mix during retirement (default 100).", "P");
    value("income",
          "With --chance: other monthly income in retirement (a pension, an annuity), in "
          "today's dollars, growing with inflation; it pays part of the withdrawal.",
          "AMOUNT");
    value("income-from",
          "With --income: the retirement year it starts in, 1 the first (default 1).", "YEAR");
    parser.addOption(QCommandLineOption(
        QStringLiteral("income-fixed"),
        QStringLiteral("With --income: the income is in the dollars of its first year and "
                       "never grows.")));
    value("rule",
          "With --chance: how the withdrawal moves from year to year: inflation (grows with "
          "inflation, the default), fixed, or guardrails (cut or raised when the withdrawal "
          "rate leaves its band).",
          "inflation|fixed|guardrails");
    // The band is relative: with a starting rate of 5 % and a band of 20, the rate may move
    // between 4 % and 6 %.
    value("guardrail-band",
          "With --rule guardrails: how far the withdrawal rate may move from its starting rate, "
          "in percent of it, before the withdrawal is cut or raised (default 20).",
          "P");
    // A step of 10 turns a withdrawal of 1,000 into 900 or 1,100.
    value("guardrail-step",
          "With --rule guardrails: the cut or raise, in percent of the withdrawal (default 10).",
          "P");
    parser.addOption(QCommandLineOption(
        QStringLiteral("curve"),
        QStringLiteral("With --chance: add the chance curve to the CSV, the chance of lasting "
                       "at each withdrawal from 99 % down to 1 %.")));
}

// Whatever the command line alone can decide is checked before a file is opened, so a wrong
// combination gives status 1 even if the estimates file is missing too. Two checks have to wait:
// the range of --income-from needs the plan, and the stock shares need the history's columns.
int printChance(const QCommandLineParser& parser) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) return usage("give one estimates file.");
    chance::ChanceOptions o;
    // Reads one setting into its option. It returns true when the setting is absent or accepted,
    // and false once the message, headed by the option's name, has been written, so the caller
    // only has to return 1.
    auto read = [&](const char* name, auto reader, auto& into) {
        const QString option = QString::fromLatin1(name);
        if (!parser.isSet(option)) return true;
        const std::string message = reader(parser.value(option).toStdString(), into);
        if (message.empty()) return true;
        usage("--" + std::string(name) + ": " + message);
        return false;
    };
    // The || chain stops at the first setting refused, so a command line with several bad values
    // gets one message.
    if (!read("trials", chance::ReadTrials, o.trials) || !read("seed", chance::ReadSeed, o.seed) ||
        !read("sd-saving", chance::ReadSpread, o.sdSaving) ||
        !read("sd-retirement", chance::ReadSpread, o.sdRetirement) ||
        !read("sd-inflation", chance::ReadSpread, o.sdInflation) ||
        !read("withdrawal", readWithdrawal, o.withdrawal))
        return 1;
    if (!read("stocks", chance::ReadStocks, o.stocksSaving) ||
        !read("stocks-retirement", chance::ReadStocks, o.stocksRetirement) ||
        !read("income", chance::ReadIncome, o.income) ||
        !read("guardrail-band", chance::ReadGuardrailBand, o.guardrailBand) ||
        !read("guardrail-step", chance::ReadGuardrailStep, o.guardrailStep))
        return 1;
    auto given = [&](const char* name) { return parser.isSet(QLatin1String(name)); };
    // The names are matched whole and with their case, so "Fixed" is refused. The rule must be
    // settled here and at --fixed below before the guardrail settings are checked against it.
    if (given("rule")) {
        const QString rule = parser.value(QStringLiteral("rule"));
        if (rule == QLatin1String("inflation"))
            o.rule = chance::SpendingRule::Inflation;
        else if (rule == QLatin1String("fixed"))
            o.rule = chance::SpendingRule::Fixed;
        else if (rule == QLatin1String("guardrails"))
            o.rule = chance::SpendingRule::Guardrails;
        else
            return refuseUsage(parser, QStringLiteral("--rule is inflation, fixed or guardrails."));
        // --fixed beside --rule fixed passes, since both say the same; beside another rule it is
        // refused.
        if (given("fixed") && o.rule != chance::SpendingRule::Fixed)
            return refuseUsage(parser, QStringLiteral("--fixed is --rule fixed: give one rule."));
    }
    if (given("fixed")) o.rule = chance::SpendingRule::Fixed;
    // These look at the final rule: --guardrail-band 15 with --rule fixed is refused, although 15
    // itself was read without complaint above.
    for (const char* name : {"guardrail-band", "guardrail-step"})
        if (given(name) && o.rule != chance::SpendingRule::Guardrails)
            return refuseUsage(
                parser,
                QStringLiteral("--%1 goes with --rule guardrails.").arg(QLatin1String(name)));
    // What counts is that --income was given, not its amount.
    for (const char* name : {"income-from", "income-fixed"})
        if (given(name) && !given("income"))
            return refuseUsage(parser,
                               QStringLiteral("--%1 goes with --income.").arg(QLatin1String(name)));
    o.incomeFixed = given("income-fixed");
    o.curve = given("curve");
    const bool stocks = given("stocks") || given("stocks-retirement");
    // Shared by two checks: one here for a missing --history, one after the file is read for a
    // history without four columns.
    auto refuseStocks = [&] {
        return refuseUsage(parser, QStringLiteral("--stocks and --stocks-retirement go with a "
                                                  "--history file of stocks and bonds (four "
                                                  "columns)."));
    };
    if (stocks && !given("history")) return refuseStocks();
    const bool every = parser.isSet(QStringLiteral("every-start"));
    const bool bootstrap = parser.isSet(QStringLiteral("bootstrap"));
    const bool history = parser.isSet(QStringLiteral("history"));
    // The two flags are equal when both or neither are given, so this lets through exactly one way
    // of using the history.
    if (history && every == bootstrap)
        return usage("give --history with --every-start or --bootstrap.");
    if (!history && (every || bootstrap))
        return usage("--every-start and --bootstrap need --history.");
    // The file and the plan set the number of trials here: 300 years of history and a plan of 198
    // years give 300 - 198 + 1 = 103 starts.
    if (every && parser.isSet(QStringLiteral("trials")))
        return refuseUsage(parser, QStringLiteral("--trials does not go with --every-start: "
                                                  "each starting year of the file is one trial."));
    if (parser.isSet(QStringLiteral("exact")))
        return refuseUsage(parser, QStringLiteral("--exact goes with --ledger."));
    // value() is also empty when --xlsx is absent, so isSet is needed to catch an empty name. Past
    // this check, a non-empty `workbook` means that the option was given.
    const QString workbook = parser.value(QStringLiteral("xlsx"));
    if (parser.isSet(QStringLiteral("xlsx")) && workbook.isEmpty())
        return usage("give the workbook's file name after --xlsx.");
    if (o.curve && given("xlsx"))
        return refuseUsage(parser, QStringLiteral("--curve goes with the CSV: the workbook "
                                                  "always has the chance curve."));

    ComputedPlan computed;
    // The status, unreadable file or failed check, is passed on as it is; its message is already
    // written. PlanFromResults needs the results computed here, so it comes after.
    if (const int status = computeEstimatesFile(files.first(), stderr, computed)) return status;
    const chance::ChancePlan plan = chance::PlanFromResults(*computed.ps, computed.screen);
    // Read apart from the other settings because its reader takes the plan's number of retirement
    // years.
    if (given("income-from")) {
        const std::string message =
            chance::ReadIncomeFrom(parser.value(QStringLiteral("income-from")).toStdString(),
                                   plan.retirementYears, o.incomeFrom);
        if (!message.empty()) return usage("--income-from: " + message);
    }

    // Declared outside the block because `o` keeps a pointer to it: the history must outlive the
    // trials and the writing of their results.
    chance::History file;
    if (history) {
        const QString name = parser.value(QStringLiteral("history"));
        const std::string path = name.toStdString();
        file = chance::readHistoryFile(name);
        // The length is checked only on a file that was read, so a reading error is not
        // overwritten. Either message ends up in file.error, and one test below reports both with
        // the status of an unreadable file.
        if (file.ok()) file.error = chance::HistoryTooShort(file, path, plan.years());
        if (!file.ok()) {
            writeHeadlessMessage(stderr, QString::fromStdString(file.error));
            return kUnreadableFile;
        }
        if (stocks && !file.fourColumns) return refuseStocks();
        o.history = &file;
        // Not every-start means bootstrap, since exactly one of them was required above.
        o.source = every ? chance::Source::EveryStart : chance::Source::Bootstrap;
    }
    const chance::ChanceResult result = chance::RunChance(plan, o);
    // With a workbook nothing goes to standard output, and the status comes from the save alone.
    if (!workbook.isEmpty()) {
        if (const auto error = saveWorkbookAtomically(
                workbook, chance::ChanceWorkbookSheet(result, plan, o), NotAFile::WriteInto)) {
            writeHeadlessMessage(stderr, errorReport(*error));
            return kOutputFailed;
        }
        return 0;
    }
    // The CSV goes through the same writer as the reports, so a full disk or a closed pipe gives
    // kOutputFailed here too.
    return writeHeadlessOutput(stdout, stderr, chance::ChanceCsv(result, plan, o));
}

} // namespace nestwise
