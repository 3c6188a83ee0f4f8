// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"

#include "DesktopServices.h"
#include "FileCommands.h"
#include "Headless.h"
#include "HeadlessChance.h"
#include "KeyGuards.h"
#include "Layout.h"
#include "PlanState.h"
#include "Windows.h"
#include "frmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace nestwise {

namespace {

void describeProgram(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Nestwise projects retirement savings month by month up to retirement and the "
        "withdrawals through it.\n\n"
        "Exit statuses of --report and --ledger:\n"
        "  0  written\n"
        "  1  a usage error\n"
        "  2  the file could not be read\n"
        "  3  an estimate failed its check\n"
        "  4  the output could not be written"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("report"),
        QStringLiteral("Print the savings or the withdrawal report of the file and exit."),
        QStringLiteral("savings|withdrawal")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("ledger"),
        QStringLiteral("Print the monthly ledger of the file as CSV and exit.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("exact"),
        QStringLiteral("With --ledger: every digit of the amounts, not rounded to the cent.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("xlsx"),
        QStringLiteral("With --ledger or --chance: write the ledger or the chance values as an "
                       "Excel workbook to this file."),
        QStringLiteral("workbook.xlsx")));
    describeChanceOptions(parser);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("An estimates file (.rpe) to open at start."),
                                 QStringLiteral("[file]"));
}

void nameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("Nestwise"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NESTWISE_VERSION));
}

// The command line as QCoreApplication would read it, so that the options can be read before
// any application object exists.
QStringList commandLine(int argc, char* argv[]) {
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// --help and --version print and exit without a window, so they need no display.
bool asksOnlyForText(const QCommandLineParser& parser) {
    for (const char* option : {"help", "help-all", "version"})
        if (parser.isSet(QLatin1String(option))) return true;
    return false;
}

// --report, --ledger and --chance print an estimates file's report, ledger or chance of
// lasting and exit, with no window; so do the options of the ledger and of the chance, which
// without their command are a usage error.
bool asksForOutput(const QCommandLineParser& parser) {
    for (const char* option : {"report", "ledger", "exact", "xlsx", "chance"})
        if (parser.isSet(QLatin1String(option))) return true;
    for (const char* option : kChanceSettings)
        if (parser.isSet(QLatin1String(option))) return true;
    return false;
}

void usageError(const QString& text) {
    // A usage line that cannot reach standard error has nowhere else to go; status 1 still
    // tells the caller.
    (void)std::fputs(qPrintable(QCoreApplication::applicationName() + QStringLiteral(": ") + text +
                                QLatin1Char('\n')),
                     stderr);
}

int printOutput(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("chance"))) return printChance(parser);
    for (const char* option : kChanceSettings)
        if (parser.isSet(QLatin1String(option)))
            return refuseUsage(
                parser, QStringLiteral("--%1 goes with --chance.").arg(QLatin1String(option)));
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
    LedgerOutput ledger;
    if (parser.isSet(QStringLiteral("exact"))) ledger.precision = LedgerPrecision::Exact;
    ledger.workbook = parser.value(QStringLiteral("xlsx"));
    if ((parser.isSet(QStringLiteral("exact")) || parser.isSet(QStringLiteral("xlsx"))) &&
        !parser.isSet(QStringLiteral("ledger"))) {
        usageError(QStringLiteral("--exact goes with --ledger, --xlsx with --ledger or --chance."));
        return 1;
    }
    if (parser.isSet(QStringLiteral("xlsx")) && ledger.workbook.isEmpty()) {
        usageError(QStringLiteral("give the workbook's file name after --xlsx."));
        return 1;
    }
    return writeHeadless(output, files.first(), stdout, stderr, ledger);
}

} // namespace

void openAtStart(frmMain& window, const QString& path) {
    // Opened once the main screen is up, so that an error report stands over it. The file is
    // checked whole before anything is taken in, so after a failed read the program goes on
    // with its new plan.
    QTimer::singleShot(0, &window, [&window, path] { openEstimatesFile(window.fileSite(), path); });
}

int runNestwise(int argc, char* argv[], StartMode mode) {
    // Past a file-size limit (ulimit -f) a write fails with EFBIG instead of ending the
    // program, so it goes through the usual message and rollback and the plan stays.
    (void)std::signal(SIGXFSZ, SIG_IGN);
    // The options are read before the window toolkit starts, so that a wrong one is refused
    // in the same words whether there is a display or not.
    nameProgram();
    QCommandLineParser parser;
    describeProgram(parser);
    if (!parser.parse(commandLine(argc, argv))) {
        const QCoreApplication core(argc, argv); // the usage line names the program as started
        usageError(parser.errorText());
        (void)std::fputs(qPrintable(parser.helpText()), stderr); // as the usage line above
        return 1;
    }
    if (asksOnlyForText(parser) || asksForOutput(parser)) {
        QCoreApplication core(argc, argv);
        parser.process(core); // --help and --version print and exit here
        return printOutput(parser);
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        usageError(QStringLiteral("give at most one estimates file."));
        return 1;
    }

    QApplication app(argc, argv);
    installKeyGuards(app);
    // What the program's windows do not colour themselves (tooltips, the boxes' own context
    // menus, the file and print dialogs) takes the program's palette too, whatever the
    // desktop's scheme.
    QApplication::setPalette(layout::programPalette());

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
