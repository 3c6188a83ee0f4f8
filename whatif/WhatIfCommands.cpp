// SPDX-License-Identifier: GPL-3.0-or-later
#include "WhatIfCommands.h"

#include "ClearOfResults.h"
#include "MainCommands.h"
#include "Projections.h"
#include "ShownOnce.h"
#include "frmWhatIf.h"

namespace nestwise {

namespace {

// Carries out the what-if command: each run that passes the projections builds a fresh table, then
// hands it to the one window, making that window first if none is open.
class WhatIfCommands : public QObject {
public:
    explicit WhatIfCommands(const MainSite& site) : QObject(&site.window), m_site(site) {}

    void whatIf() {
        if (!computeOrShowMain(m_site)) return;
        const std::vector<WhatIfRow> rows = BuildWhatIfTable(m_site.ps, m_site.screen);
        // Placement belongs to making the window, so a run that finds it open replaces its rows
        // without placing it again.
        frmWhatIf* window = m_window.getOrMake([this] {
            auto* made = new frmWhatIf(m_site.services, &m_site.window);
            placeClearOfResults(*made, m_site.window);
            return made;
        });
        window->setRows(rows);
        m_window.bringToFront();
    }

private:
    MainSite m_site;
    ShownOnce<frmWhatIf> m_window;
};

} // namespace

void installWhatIf(const MainSite& site) {
    auto* commands = installOnce<WhatIfCommands>(site, "WhatIfCommands");
    // With no new holder returned, the menu command is left as it stands.
    if (!commands) return;
    site.commands.setCommand(QStringLiteral("mnuWhatIf"), [commands] { commands->whatIf(); });
}

} // namespace nestwise
