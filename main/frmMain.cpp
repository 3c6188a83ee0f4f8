// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMain.h"

#include "ContextHelp.h"
#include "EngineText.h"
#include "FileCommands.h"
#include "Layout.h"
#include "MainCommands.h"
#include "Messages.h"
#include "PlanTypeSwitch.h"
#include "Projections.h"
#include "StaleResults.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

namespace nestwise {

// The order of the steps matters: controls before the tab order and the start-up choices, those
// choices before the change reaction is connected, and the watcher of stale results after both the
// menus and the change reaction.
frmMain::frmMain(PlanState& ps, Services& services, QWidget* parent)
    : QMainWindow(parent), m_ps(ps), m_services(services) {
    InitPlanState(m_ps);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(caption());
    setWindowIcon(QIcon(QStringLiteral(":/nestwise/nestwise-48.png")));
    m_fileDialog = m_services.makeDialog(this);
    m_commands = new MainCommands(this);

    buildControls();
    buildMenus();
    setTabOrderChain();
    // The controls stand in fixed places, so the window keeps the size of its client area
    // and menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Start-up: the first plan type and a monthly frequency; these set no flag.
    m_comType->setCurrentIndex(0);
    // Called directly because no signal is connected yet; it brings the two tax boxes into line
    // with the first plan type.
    planTypeSwitch();
    m_comFreq->setCurrentIndex(m_comFreq->findText(qs(kMonthlyFrequency)));
    // Connected only now, so that filling the screen does not count as a change of the estimates.
    connectChangeReaction();
    MarkEstimatesFresh(m_ps);

    assignHelpContexts();
    enableContextHelp(this, *m_fileDialog);
    // Qt runs the slots of one signal in the order they were connected, so this must follow
    // connectChangeReaction to see the flag already set. It also looks up the menu actions, which
    // must exist by now. The window owns it as its child.
    new StaleResults(m_ps, *this);

    move(layout::twips(105), layout::twips(690));
    box(Box::txtBal)->setFocus(Qt::OtherFocusReason);
}

frmMain::~frmMain() = default;

MainFileSite frmMain::fileSite() {
    // Holds references to the window and its members and captures this, so it must not outlive the
    // window.
    return {m_ps, m_screen, m_services.messages, *m_fileDialog, m_services.printer, *this, [this] {
                endProgram();
            }};
}

QString frmMain::aboutText() {
    const QString lf = QStringLiteral("\n\r");
    QString text = QStringLiteral("Nestwise version " NESTWISE_VERSION) + lf;
    for (const char* line :
         {"A retirement planner: savings to retirement, withdrawals through it.",
          "All figures are estimates; they depend on the rates you enter.",
          "Copyright (C) 2026 the Nestwise developers.",
          "Free software under the GNU General Public License, version 3 or later.",
          "It comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law."})
        text += QString::fromLatin1(line) + lf;
    return text;
}

QString frmMain::caption() {
    return QStringLiteral("$$$ Nestwise $$$                      Main Screen");
}

void frmMain::connectChangeReaction() {
    for (int i = 0; i < kBoxCount; ++i) {
        // The other boxes get no reaction, so writing results into them does not mark the
        // estimates as changed.
        if (!isEntryBox(static_cast<Box>(i))) continue;
        connect(m_boxes[i], &QLineEdit::textChanged, this, [this] { OnEstimateChanged(m_ps); });
    }
    connect(m_comFreq, &QComboBox::currentIndexChanged, this, [this] { OnEstimateChanged(m_ps); });
    connect(m_comType, &QComboBox::currentIndexChanged, this, [this] {
        // The change is noted first, then the tax boxes follow the new type.
        OnEstimateChanged(m_ps);
        planTypeSwitch();
    });
}

void frmMain::planTypeSwitch() {
    const std::optional<TaxBoxes> on = PlanTypeSwitch(m_ps, m_screen);
    // Without a result the tax boxes keep the state they had.
    if (!on) {
        message(qs(msg::kSelectPlanType));
        return;
    }
    box(Box::txtTax)->setEnabled(on->tax);
    box(Box::txtRTax)->setEnabled(on->rtax);
}

bool frmMain::computeResults() {
    return ComputeResults(m_ps, m_screen);
}

void frmMain::message(const QString& text) {
    m_services.messages.message(this, text);
}

Answer frmMain::question(const QString& text) {
    return m_services.messages.question(this, text);
}

void frmMain::endProgram() {
    // A function set in m_endProgram takes the place of leaving the application.
    if (m_endProgram)
        m_endProgram();
    else
        QCoreApplication::exit(0);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A false answer keeps the window open and the program running.
    if (!fileCloseRequested(fileSite())) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main screen ends the program, whatever other windows are open.
    QTimer::singleShot(0, this, [this] { endProgram(); });
}

void frmMain::computeBothProjections() {
    // The success value is dropped; callers that need it use computeResults.
    computeResults();
}

void frmMain::computeDepositAmount() {
    ComputeDepositAmount(m_ps, m_screen);
}

std::string frmMain::Fields::text(Box which) const {
    return m_window.box(which)->text().toStdString();
}

void frmMain::Fields::setText(Box which, std::string_view text) {
    // A text that differs makes Qt emit textChanged, so setting an entry box from code triggers
    // the change reaction just as typing does.
    m_window.box(which)->setText(qs(text));
}

std::string frmMain::Fields::selectedText(Combo which) const {
    return m_window.combo(which)->currentText().toStdString();
}

void frmMain::Fields::select(Combo which, std::string_view text) {
    QComboBox* list = m_window.combo(which);
    // A text that is not in the list gives -1, which leaves the list with nothing selected.
    const int index = list->findText(qs(text));
    // Qt emits currentIndexChanged only when the index changes, so choosing the plan type already
    // shown would skip the switch; it is run by hand instead. The frequency list needs no such
    // step.
    if (which == Combo::comType && list->currentIndex() == index)
        m_window.planTypeSwitch();
    else
        list->setCurrentIndex(index); // the change reaction runs the plan-type switch
}

bool frmMain::Fields::isEnabled(Box which) const {
    return m_window.box(which)->isEnabled();
}

void frmMain::Fields::setFocus(Box which) {
    m_window.box(which)->setFocus(Qt::OtherFocusReason);
}

void frmMain::Fields::showPrompt(const std::string& text) {
    m_window.message(qs(text));
}

} // namespace nestwise
