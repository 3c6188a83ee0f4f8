// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphCommands.h"

#include "EngineText.h"
#include "MainCommands.h"
#include "ShownOnce.h"
#include "frmGraph.h"

#include <array>

namespace nestwise {

namespace {

// Holds the open graph windows, one place per window; lives as long as the main window.
class GraphCommands : public QObject {
public:
    explicit GraphCommands(const MainSite& site) : QObject(&site.window), m_site(site) {}

    frmGraph* open(GraphWindow which) {
        ShownOnce<frmGraph>& holder = m_windows[static_cast<std::size_t>(which)];
        return holder.show([this, which] { return make(which); });
    }

private:
    frmGraph* make(GraphWindow which) {
        auto* window =
            new frmGraph(which, m_site.ps, m_site.services, m_site.screen, &m_site.window);
        // A closed window is only hidden until Qt deletes it; from the moment it closes, the
        // next request makes a new one with its starting settings.
        connect(window, &frmGraph::closing, this, [this, which, window] {
            ShownOnce<frmGraph>& holder = m_windows[static_cast<std::size_t>(which)];
            if (holder.get() == window) holder = {};
        });
        connect(window, &frmGraph::navigationRequested, this, [this, window](GraphWindow target) {
            window->close();
            open(target);
        });
        return window;
    }

    MainSite m_site;
    std::array<ShownOnce<frmGraph>, kGraphWindows.size()> m_windows;
};

} // namespace

void installGraphs(const MainSite& site) {
    auto* commands = installOnce<GraphCommands>(site, "GraphCommands");
    if (!commands) return;
    // The menu lists the windows in their order.
    static_assert(std::size(kGraphsMenu) == kGraphWindows.size());
    for (std::size_t i = 0; i < kGraphWindows.size(); ++i) {
        const GraphWindow which = kGraphWindows[i];
        site.commands.setCommand(QString::fromLatin1(kGraphsMenu[i].name),
                                 [commands, which] { commands->open(which); });
    }
}

} // namespace nestwise
