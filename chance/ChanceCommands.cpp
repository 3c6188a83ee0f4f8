// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChanceCommands.h"

#include "MainCommands.h"
#include "ShownOnce.h"
#include "frmChance.h"

namespace nestwise {

namespace {

class ChanceCommands : public QObject {
public:
    explicit ChanceCommands(const MainSite& site) : QObject(&site.window), m_site(site) {}

    void chanceOfLasting() {
        if (!computeOrShowMain(m_site)) return;
        const bool opening = m_window.get() == nullptr;
        frmChance* window = m_window.getOrMake([this] { return new frmChance(m_site); });
        m_window.bringToFront();
        // A window just opened answers at once; an open one keeps its result until Run.
        if (opening) window->run();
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
