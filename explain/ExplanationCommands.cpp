// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplanationCommands.h"

#include "ExplanationTemplate.h"
#include "ShownOnce.h"
#include "frmExplanations.h"
#include "frmMain.h"

namespace nestwise {

namespace {

// Holds the one explanation window while it is open; lives as long as the main window.
class ExplanationCommands : public QObject {
public:
    ExplanationCommands(frmMain& main, TemplatePaths templatePaths)
        : QObject(&main), m_main(main), m_templatePaths(std::move(templatePaths)) {
        setObjectName(QStringLiteral("ExplanationCommands"));
    }

    void explainResults() {
        // A failed check has shown its message and put the focus on the entry at fault; the
        // main screen comes forward so that the person sees where.
        if (!m_main.computeResults()) {
            m_main.raise();
            m_main.activateWindow();
            return;
        }
        // An open window keeps its document: it explains the plan as it was when it opened.
        if (!m_window.get()) {
            frmExplanations* made = frmExplanations::make(
                m_main.planState(), m_main.services(), m_main, &m_main,
                m_templatePaths ? m_templatePaths() : explanationTemplatePaths());
            if (!made) return;
            m_window.getOrMake([made] { return made; });
        }
        m_window.bringToFront();
    }

private:
    frmMain& m_main;
    TemplatePaths m_templatePaths;
    ShownOnce<frmExplanations> m_window;
};

} // namespace

void installExplanations(frmMain& main, TemplatePaths templatePaths) {
    if (main.findChild<ExplanationCommands*>(QStringLiteral("ExplanationCommands"),
                                             Qt::FindDirectChildrenOnly))
        return;
    auto* commands = new ExplanationCommands(main, std::move(templatePaths));
    main.setCommand(QStringLiteral("SavingsResults"), [commands] { commands->explainResults(); });
}

} // namespace nestwise
