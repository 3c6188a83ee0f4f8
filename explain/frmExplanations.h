// SPDX-License-Identifier: GPL-3.0-or-later
// frmExplanations: the window that shows the explanation document, the person's plan in plain
// words with every figure filled in, and saves it to an RTF file or prints it.
//
// The document is made once, when the window opens: the template is read, its placeholders
// are filled from the plan state and the main screen that the projections just left, and the
// filled RTF source is read into the window's text view. The window keeps that source, so a
// save writes exactly what the document was made from. The view is read-only; the person may
// still select text, and a print then prints the selection alone.
#pragma once

#include "ExplanationTemplate.h"
#include "Services.h"

#include <QWidget>

#include <memory>
#include <string>

class QPushButton;
class QTextEdit;

namespace nestwise {

struct PlanState;
class MainScreenFields;

class frmExplanations : public QWidget {
    Q_OBJECT
public:
    // Makes the window over `mainWindow` with its document built from the template and the
    // plan, not yet shown. A message of the build (no template, or a plan type that is none of
    // the three) is shown over the main window first. Without a template there is no window:
    // the result is nullptr and nothing else has changed.
    static frmExplanations* make(PlanState& ps, Services& services, const MainScreenFields& screen,
                                 QWidget* mainWindow,
                                 const QStringList& templatePaths = explanationTemplatePaths());
    ~frmExplanations() override;

    static QString caption();

    // The document's RTF source, as a save writes it.
    const std::string& rtfSource() const { return m_rtf; }

    QTextEdit* RTB() const { return m_rtb; }
    QPushButton* button(const QString& name) const;
    // cdlExplanations: the one dialog object of this window.
    CommonDialog& cdlExplanations() { return *m_dialog; }

    // The button commands.
    void save();
    void print();

    // The width, in twips, the printed document is laid out to, when the page is that wide.
    static constexpr int kPrintWrapWidth = 12500;

private:
    frmExplanations(PlanState& ps, Services& services, QWidget* mainWindow);
    void buildControls();
    void wrapAtTheBox();
    // Tables wider than the box are fitted to it on screen; print keeps their own widths.
    void fitTablesToTheBox();
    void message(const QString& text);

    PlanState& m_ps;
    Services& m_services;
    std::unique_ptr<CommonDialog> m_dialog;
    QTextEdit* m_rtb = nullptr;
    std::string m_rtf;
};

} // namespace nestwise
