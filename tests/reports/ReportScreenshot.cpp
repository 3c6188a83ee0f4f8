// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the report window as a person sees it after F6 on the worked plan, into the PNG named
// on the command line (docs/report.png for the README). Run it on the offscreen platform or
// under Xvfb.
#include "RecordingPrintSurface.h"
#include "ReportCommands.h"
#include "ReportEntries.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "frmMain.h"
#include "frmReport.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QTest>

#include <cstdio>

using namespace nestwise;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_screenshot out.png [savings|withdrawal]\n");
        return 2;
    }
    const bool savings = argc > 2 && QByteArray(argv[2]) == "savings";
    PlanState ps;
    test::ScriptedMessageBoxes messages;
    test::RecordingPrintSurface printer;
    test::ScriptedDialogs dialogs;
    Services services{messages, printer, dialogs.factory()};
    frmMain window(ps, services);
    installReports(window.site());
    window.show();

    std::string error;
    const Estimates estimates = test::readCaseEstimates(
        std::string(NESTWISE_REPORTS_DATA_DIR) + "/report-worked-plan/estimates.rpe", error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    test::enter(estimates, window);
    window
        .action(savings ? QStringLiteral("mnuSavingsReport")
                        : QStringLiteral("mnuWithdrawalReport"))
        ->trigger();
    auto* report = window.findChild<frmReport*>(QStringLiteral("frmReport"));
    if (!report) {
        std::fprintf(stderr, "no report window\n");
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(report)) std::fprintf(stderr, "window not exposed\n");
    // Show the table with its headings, as a person scrolling down to it would.
    report->lstReport()->scrollToItem(report->lstReport()->item(savings ? 14 : 16),
                                      QAbstractItemView::PositionAtTop);
    QTest::qWait(100);
    return report->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
