// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphCommands.h"

#include "EngineText.h"
#include "ShownOnce.h"
#include "frmGraph.h"
#include "frmMain.h"

#include <array>

namespace nestwise {

namespace {

const QString kHolderName = QStringLiteral("GraphCommands");

// Holds the open graph windows, one place per window; lives as long as the main window.
class GraphCommands : public QObject {
public:
    explicit GraphCommands(frmMain& main) : QObject(&main), m_main(main) {
        setObjectName(kHolderName);
    }

    frmGraph* open(GraphWindow which) {
        ShownOnce<frmGraph>& holder = m_windows[static_cast<std::size_t>(which)];
        return holder.show([this, which] { return make(which); });
    }

private:
    frmGraph* make(GraphWindow which) {
        auto* window = new frmGraph(which, m_main.planState(), m_main.services(), m_main, &m_main);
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

    frmMain& m_main;
    std::array<ShownOnce<frmGraph>, kGraphWindows.size()> m_windows;
};

GraphCommands* commandsOf(frmMain& main) {
    return main.findChild<GraphCommands*>(kHolderName, Qt::FindDirectChildrenOnly);
}

} // namespace

void installGraphs(frmMain& main) {
    if (commandsOf(main)) return;
    auto* commands = new GraphCommands(main);
    for (const GraphMenuItem& item : kGraphMenu) {
        const GraphWindow which = item.opens;
        main.setCommand(qs(item.name), [commands, which] { commands->open(which); });
    }
}

frmGraph* openGraphWindow(frmMain& main, GraphWindow window) {
    GraphCommands* commands = commandsOf(main);
    return commands ? commands->open(window) : nullptr;
}

} // namespace nestwise
