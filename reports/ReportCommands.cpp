// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommands.h"

#include "MainCommands.h"
#include "Projections.h"
#include "ReportLines.h"
#include "ShownOnce.h"
#include "frmReport.h"

namespace nestwise {

namespace {

// Holds the one report window while it is open; lives as long as the main window.
class ReportCommands : public QObject {
public:
    explicit ReportCommands(const MainSite& site) : QObject(&site.window), m_site(site) {
        setObjectName(QStringLiteral("ReportCommands"));
    }

    void savingsReport() {
        if (!projectionsReady()) return;
        show(BuildSavingsReport(m_site.ps, savingsReportTexts(m_site.screen)));
    }

    void withdrawalReport() {
        if (!projectionsReady()) return;
        show(BuildWithdrawalReport(m_site.ps, withdrawalReportTexts(m_site.screen)));
    }

private:
    // Both projections, which return at once when nothing changed since the last run. A failed
    // check has shown its message and put the focus on the entry at fault; the main screen is
    // brought forward so that the person sees where (the report window keeps its report).
    bool projectionsReady() {
        if (ComputeResults(m_site.ps, m_site.screen)) return true;
        m_site.window.raise();
        m_site.window.activateWindow();
        return false;
    }

    void show(const ReportLines& lines) {
        frmReport* window = m_window.getOrMake([this] {
            auto* made = new frmReport(m_site.ps, m_site.services, &m_site.window);
            connect(made, &frmReport::savingsReportRequested, this, &ReportCommands::savingsReport);
            connect(made, &frmReport::withdrawalReportRequested, this,
                    &ReportCommands::withdrawalReport);
            return made;
        });
        window->setReport(lines);
        m_window.bringToFront();
    }

    MainSite m_site;
    ShownOnce<frmReport> m_window;
};

} // namespace

void installReports(const MainSite& site) {
    if (site.window.findChild<ReportCommands*>(QStringLiteral("ReportCommands"),
                                               Qt::FindDirectChildrenOnly))
        return;
    auto* commands = new ReportCommands(site);
    site.commands.setCommand(QStringLiteral("mnuSavingsReport"),
                             [commands] { commands->savingsReport(); });
    site.commands.setCommand(QStringLiteral("mnuWithdrawalReport"),
                             [commands] { commands->withdrawalReport(); });
}

} // namespace nestwise
