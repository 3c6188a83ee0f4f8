// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplanationCommands.h"

#include "ExplanationTemplate.h"
#include "MainCommands.h"
#include "ShownOnce.h"
#include "frmExplanations.h"

namespace nestwise {

namespace {

// Holds the one explanation window while it is open; lives as long as the main window.
class ExplanationCommands : public QObject {
public:
    ExplanationCommands(const MainSite& site, TemplatePaths templatePaths)
        : QObject(&site.window), m_site(site), m_templatePaths(std::move(templatePaths)) {}

    void explainResults() {
        if (!computeOrShowMain(m_site)) return;
        // An open window keeps its document: it explains the plan as it was when it opened.
        if (!m_window.get()) {
            frmExplanations* made = frmExplanations::make(
                m_site.ps, m_site.services, m_site.screen, &m_site.window,
                m_templatePaths ? m_templatePaths() : explanationTemplatePaths());
            if (!made) return;
            m_window.getOrMake([made] { return made; });
        }
        m_window.bringToFront();
    }

private:
    MainSite m_site;
    TemplatePaths m_templatePaths;
    ShownOnce<frmExplanations> m_window;
};

} // namespace

void installExplanations(const MainSite& site, TemplatePaths templatePaths) {
    auto* commands =
        installOnce<ExplanationCommands>(site, "ExplanationCommands", std::move(templatePaths));
    if (!commands) return;
    site.commands.setCommand(QStringLiteral("SavingsResults"),
                             [commands] { commands->explainResults(); });
}

} // namespace nestwise
