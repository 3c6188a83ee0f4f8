// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommands.h"

#include "MainCommands.h"
#include "ReportLines.h"
#include "ShownOnce.h"
#include "frmReport.h"

namespace nestwise {

namespace {

// Holds the one report window while it is open; lives as long as the main window.
class ReportCommands : public QObject {
public:
    // The main window is the QObject parent and so deletes this object. The site struct is copied
    // into m_site.
    explicit ReportCommands(const MainSite& site) : QObject(&site.window), m_site(site) {}

    void savingsReport() {
        // This must come first: the builder reads the results that the projections leave in ps.
        if (!computeOrShowMain(m_site)) return;
        show(BuildSavingsReport(m_site.ps, savingsReportTexts(m_site.screen)));
    }

    void withdrawalReport() {
        if (!computeOrShowMain(m_site)) return;
        show(BuildWithdrawalReport(m_site.ps, withdrawalReportTexts(m_site.screen)));
    }

private:
    // After a failed check the report window keeps its report.
    void show(const ReportLines& lines) {
        // The lambda runs only when no window is open, so each window is connected once and a
        // reused one does not run a command twice per click.
        frmReport* window = m_window.getOrMake([this] {
            auto* made = new frmReport(m_site.ps, m_site.services, &m_site.window);
            connect(made, &frmReport::savingsReportRequested, this, &ReportCommands::savingsReport);
            connect(made, &frmReport::withdrawalReportRequested, this,
                    &ReportCommands::withdrawalReport);
            return made;
        });
        // The lines go in before the window is shown, so a new window never appears without its
        // report.
        window->setReport(lines);
        m_window.bringToFront();
    }

    MainSite m_site;
    ShownOnce<frmReport> m_window;
};

} // namespace

void installReports(const MainSite& site) {
    auto* commands = installOnce<ReportCommands>(site, "ReportCommands");
    // Without an object there is nothing for the commands to call, so none are set.
    if (!commands) return;
    site.commands.setCommand(QStringLiteral("mnuSavingsReport"),
                             [commands] { commands->savingsReport(); });
    site.commands.setCommand(QStringLiteral("mnuWithdrawalReport"),
                             [commands] { commands->withdrawalReport(); });
}

} // namespace nestwise
