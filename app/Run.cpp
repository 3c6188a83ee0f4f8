// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"

#include "DesktopServices.h"
#include "FileCommands.h"
#include "Headless.h"
#include "HeadlessChance.h"
#include "KeyGuards.h"
#include "PlanState.h"
#include "Windows.h"
#include "frmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace nestwise {

namespace {

void describeProgram(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Nestwise projects retirement savings month by month up to retirement and the "
        "withdrawals through it."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("report"),
        QStringLiteral("Print the savings or the withdrawal report of the file and exit."),
        QStringLiteral("savings|withdrawal")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("ledger"),
        QStringLiteral("Print the monthly ledger of the file as CSV and exit.")));
    describeChanceOptions(parser);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("An estimates file (.rpe) to open at start."),
                                 QStringLiteral("[file]"));
}

void nameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("Nestwise"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NESTWISE_VERSION));
}

// --help and --version print and exit without a window, so they need no display.
bool asksOnlyForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

// --report and --ledger print an estimates file's report or ledger and exit, with no window.
bool asksForOutput(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ledger") == 0 || std::strncmp(argv[i], "--report", 8) == 0)
            return true;
    return false;
}

void usageError(const QString& text) {
    std::fputs(qPrintable(QCoreApplication::applicationName() + QStringLiteral(": ") + text +
                          QLatin1Char('\n')),
               stderr);
}

int printOutput(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("chance"))) return printChance(parser);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1) {
        usageError(QStringLiteral("give one estimates file."));
        return 1;
    }
    HeadlessOutput output = HeadlessOutput::Ledger;
    if (parser.isSet(QStringLiteral("report"))) {
        const QString kind = parser.value(QStringLiteral("report"));
        if (parser.isSet(QStringLiteral("ledger"))) {
            usageError(QStringLiteral("give either --report or --ledger."));
            return 1;
        }
        if (kind == QLatin1String("savings"))
            output = HeadlessOutput::SavingsReport;
        else if (kind == QLatin1String("withdrawal"))
            output = HeadlessOutput::WithdrawalReport;
        else {
            usageError(QStringLiteral("the report is savings or withdrawal."));
            return 1;
        }
    }
    return writeHeadless(output, files.first(), stdout, stderr);
}

} // namespace

void openAtStart(frmMain& window, const QString& path) {
    // Opened once the main screen is up, so that an error report stands over it. The file is
    // checked whole before anything is taken in, so after a failed read the program goes on
    // with its new plan.
    QTimer::singleShot(0, &window, [&window, path] { openEstimatesFile(window, path); });
}

int runNestwise(int argc, char* argv[], StartMode mode) {
    if (asksOnlyForText(argc, argv) || asksForOutput(argc, argv) || asksForChance(argc, argv)) {
        QCoreApplication core(argc, argv);
        nameProgram();
        QCommandLineParser parser;
        describeProgram(parser);
        parser.process(core); // --help and --version print and exit here
        return printOutput(parser);
    }

    QApplication app(argc, argv);
    installKeyGuards(app);
    nameProgram();
    QCommandLineParser parser;
    describeProgram(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs(qPrintable(QStringLiteral("%1: give at most one estimates file.\n")
                                  .arg(QCoreApplication::applicationName())),
                   stderr);
        return 1;
    }

    PlanState planState;
    DesktopServices desktop;
    frmMain window(planState, desktop.services());
    desktop.help().setOwner(&window);
    installWindows(window);
    window.show();
    if (!files.isEmpty()) openAtStart(window, files.first());
    if (mode == StartMode::QuitAtOnce) QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}

} // namespace nestwise
