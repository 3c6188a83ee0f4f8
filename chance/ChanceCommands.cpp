// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChanceCommands.h"

#include "MainCommands.h"
#include "ShownOnce.h"
#include "frmChance.h"

namespace nestwise {

namespace {

// The lambda that installChance sets for the menu item calls chanceOfLasting, which computes the
// plan, makes or finds the window and hands the plan over. The main window is its parent and
// deletes it.
class ChanceCommands : public QObject {
public:
    explicit ChanceCommands(const MainSite& site) : QObject(&site.window), m_site(site) {}

    void chanceOfLasting() {
        if (!computeOrShowMain(m_site)) return;
        frmChance* window = m_window.getOrMake(
            [this] { return new frmChance(m_site.services, m_site.ps, &m_site.window); });
        // A window that is already open gets the new plan too, which drops its old result unless
        // trials are running.
        window->setPlan(chance::PlanFromResults(m_site.ps, m_site.screen), m_site.ps);
        m_window.bringToFront();
    }

private:
    MainSite m_site;
    ShownOnce<frmChance> m_window;
};

} // namespace

void installChance(const MainSite& site) {
    auto* commands = installOnce<ChanceCommands>(site, "ChanceCommands");
    if (!commands) return;
    site.commands.setCommand(QStringLiteral("mnuChance"),
                             [commands] { commands->chanceOfLasting(); });
}

} // namespace nestwise
