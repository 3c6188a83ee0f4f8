// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommands.h"

#include "ReportLines.h"
#include "ShownOnce.h"
#include "frmMain.h"
#include "frmReport.h"

namespace nestwise {

namespace {

// Holds the one report window while it is open; lives as long as the main window.
class ReportCommands : public QObject {
public:
    explicit ReportCommands(frmMain& main) : QObject(&main), m_main(main) {
        setObjectName(QStringLiteral("ReportCommands"));
    }

    void savingsReport() {
        if (!projectionsReady()) return;
        show(BuildSavingsReport(m_main.planState(), savingsReportTexts(m_main.screen())));
    }

    void withdrawalReport() {
        if (!projectionsReady()) return;
        show(BuildWithdrawalReport(m_main.planState(), withdrawalReportTexts(m_main.screen())));
    }

private:
    // Both projections, which return at once when nothing changed since the last run. A failed
    // check has shown its message and put the focus on the entry at fault; the main screen is
    // brought forward so that the person sees where (the report window keeps its report).
    bool projectionsReady() {
        if (m_main.computeResults()) return true;
        m_main.raise();
        m_main.activateWindow();
        return false;
    }

    void show(const ReportLines& lines) {
        frmReport* window = m_window.getOrMake([this] {
            auto* made = new frmReport(m_main.planState(), m_main.services(), &m_main);
            connect(made, &frmReport::savingsReportRequested, this, &ReportCommands::savingsReport);
            connect(made, &frmReport::withdrawalReportRequested, this,
                    &ReportCommands::withdrawalReport);
            return made;
        });
        window->setReport(lines);
        m_window.bringToFront();
    }

    frmMain& m_main;
    ShownOnce<frmReport> m_window;
};

} // namespace

void installReports(frmMain& main) {
    if (main.findChild<ReportCommands*>(QStringLiteral("ReportCommands"),
                                        Qt::FindDirectChildrenOnly))
        return;
    auto* commands = new ReportCommands(main);
    main.setCommand(QStringLiteral("mnuSavingsReport"), [commands] { commands->savingsReport(); });
    main.setCommand(QStringLiteral("mnuWithdrawalReport"),
                    [commands] { commands->withdrawalReport(); });
}

} // namespace nestwise
