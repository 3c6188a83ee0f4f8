// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a person uses it: start-up, the tab order, the checks on leaving a box,
// the plan-type switch, and F2 and F3 on the worked plan typed key by key.
#include "frmMain.h"
#include "EngineText.h"
#include "Messages.h"
#include "PlanState.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace nestwise;
using nestwise::test::WindowTest;

namespace {

// Works the main window with keys, clicks and focus events, and then reads the box texts, the
// focus, the recorded messages and the flags in the plan state. The helpers at the top of the
// class stand for a person's steps: filling a box, leaving it, choosing a plan type, pressing a
// key. The check of a box runs once the focus has moved and the event loop turns, so a test has to
// let events run before it reads messages or focus. Where the entries themselves are not under
// test, they are set directly.
const QString kDepositConflict = qs(msg::kDepositConflict);

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row. The window, the plan state and the message
// recorder come from WindowTest.
class frmMainTest : public WindowTest {
    Q_OBJECT

    QLineEdit* edit(Box b) { return main->box(b); }
    // Shorthand for the window's own lists, so a test acts on the same control a person would.
    QComboBox* list(Combo c) { return main->combo(c); }

    // Types into a box as a user would: click into it, select what is there, type.
    void type(Box b, const QString& text) {
        QLineEdit* e = edit(b);
        e->setFocus(Qt::MouseFocusReason);
        // With the old text selected, the first key replaces it. Otherwise the start-up "11" in
        // the interest box would become part of the new entry.
        e->selectAll();
        // Typing an empty text sends no key at all, so the selected text is removed with Delete.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    // Leaves the focused control with Tab (or Shift+Tab) and lets the check run.
    void tab(bool back = false) {
        // The key goes to whatever has the focus. A failure here ends only this helper, and the
        // test that called it carries on.
        QWidget* from = QApplication::focusWidget();
        QVERIFY(from);
        QTest::keyClick(from, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        // The check is queued and not made inside the key press, so the event loop has to turn
        // before a message or a returned focus can be seen.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
    QString focusName() const {
        QWidget* w = QApplication::focusWidget();
        // With no focus the name is empty, so a compare fails readably where a null pointer would
        // crash the test.
        return w ? w->objectName() : QString();
    }
    void choosePlanType(std::string_view type) {
        // A type missing from the list would give -1 and clear the choice, which the window
        // answers with a message.
        list(Combo::comType)->setCurrentIndex(list(Combo::comType)->findText(qs(type)));
    }
    void pressKey(Qt::Key key) {
        // Sent to the focused control and not to the window, so a shortcut has to work from where
        // the person is.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void startUpState() {
        QCOMPARE(main->windowTitle(),
                 QStringLiteral("$$$ Nestwise $$$                      Main Screen"));
        QVERIFY(!main->windowIcon().isNull());
        QCOMPARE(main->centralWidget()->size(), QSize(636, 390));
        // A fresh window has nothing to save, yet its results still need a first computation, so
        // the two flags start out different.
        QVERIFY(!ps.EstChanged);
        QVERIFY(ps.RecalcNeeded);
        QCOMPARE(focusName(), QStringLiteral("txtBal"));
        // Many checks below follow from this choice: for a tax deferred plan the pre-retirement
        // tax box is off and the retirement tax box is on.
        QCOMPARE(list(Combo::comType)->currentText(), qs(kTaxDeferred));
        QCOMPARE(list(Combo::comFreq)->currentText(), QStringLiteral("12"));
        QCOMPARE(edit(Box::txtInf)->text(), QStringLiteral("3"));
        QCOMPARE(edit(Box::txtYDI)->text(), QStringLiteral("4"));
        QCOMPARE(edit(Box::txtInt)->text(), QStringLiteral("11"));
        QCOMPARE(edit(Box::txtRInt)->text(), QStringLiteral("7"));
        QCOMPARE(edit(Box::txtRTax)->text(), QStringLiteral("30"));
        QVERIFY(!edit(Box::txtTax)->isEnabled());
        QVERIFY(edit(Box::txtRTax)->isEnabled());
        for (Box b : {Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr})
            QVERIFY(edit(b)->isReadOnly());
        // The buying power is a result of F2 but an entry for F3, so unlike the four boxes above
        // it must accept typing.
        QVERIFY(!edit(Box::txtTrueWdr)->isReadOnly());
        // The mask leaves out the vertical part of the alignment, which is not being tested.
        QCOMPARE(edit(Box::txtBal)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The color group is named so that the answer does not depend on whether the window is
        // active at the moment.
        QCOMPARE(edit(Box::txtInf)->palette().color(QPalette::Active, QPalette::Base),
                 QColor(0, 255, 255));
        QCOMPARE(edit(Box::txtEndBal)->palette().color(QPalette::Active, QPalette::Base),
                 QColor(255, 255, 0));
        // This box starts switched off, so its gray is looked up in the disabled group.
        QCOMPARE(edit(Box::txtTax)->palette().color(QPalette::Disabled, QPalette::Base),
                 QColor(192, 192, 192));
        // Found by object name, so renaming one of these controls fails here and the message says
        // which.
        for (const char* name : {"Label1", "Label4", "Frame1", "Frame2", "Label2", "Label35",
                                 "lblTax", "lblRTax", "txtRIntPercent"})
            QVERIFY2(main->findChild<QWidget*>(QString::fromLatin1(name)), name);
        QCOMPARE(main->findChild<QLabel*>(QStringLiteral("txtRIntPercent"))->text(),
                 QStringLiteral("% "));
    }

    void menusHaveTheirKeys() {
        // The actions are looked up by object name, and those names differ in style and letter
        // case. The lookup is case sensitive, so "save" must stay as it is.
        const std::pair<const char*, QKeyCombination> keys[] = {
            {"FullScreen", Qt::Key_F2},
            {"ReqDepAmt", Qt::Key_F3},
            {"SavingsResults", Qt::Key_F4},
            {"mnuSavingsReport", Qt::Key_F5},
            {"mnuWithdrawalReport", Qt::Key_F6},
            // The desktop's usual keys on the File items.
            {"New", Qt::CTRL | Qt::Key_N},
            {"Open", Qt::CTRL | Qt::Key_O},
            {"save", Qt::CTRL | Qt::Key_S},
            {"Print", Qt::CTRL | Qt::Key_P},
            {"Exit", Qt::CTRL | Qt::Key_Q}};
        for (const auto& [name, key] : keys) {
            auto* action = main->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(action, name);
            QCOMPARE(action->shortcut(), QKeySequence(key));
        }
        QStringList titles;
        // Taken in the order of the menu bar, so the compare below also fixes the order of the
        // menus.
        for (QAction* a : main->menuBar()->actions())
            titles << a->text();
        // Every menu has its access letter; the captions keep their words.
        QCOMPARE(titles, (QStringList{"&File", "&Compute Results", "&Explain Results", "&Reports",
                                      "&Graphs", "&Variable Entries", "&Budgets", "&Help"}));
        // The items the program adds to the given ones have letters too, and no two items of a
        // menu share one.
        QCOMPARE(main->findChild<QAction*>(QStringLiteral("mnuExportLedger"))->text(),
                 QStringLiteral("&Export Monthly Ledger\u2026"));
        QCOMPARE(main->findChild<QAction*>(QStringLiteral("mnuWhatIf"))->text(),
                 QStringLiteral("&What if\u2026"));
        for (QAction* menu : main->menuBar()->actions()) {
            // A new set for each menu, since the same letter may be used again in another menu.
            QSet<QChar> letters;
            for (QAction* item : menu->menu()->actions()) {
                const qsizetype amp = item->text().indexOf(QLatin1Char('&'));
                // Separators and items without an access letter have nothing to compare.
                if (amp < 0) continue;
                // The letter follows the ampersand, so a caption starting "&Export" gives e. Lower
                // case makes &S and &s count as the same key, as they are for the person pressing
                // it.
                const QChar letter = item->text().at(amp + 1).toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(item->text()));
                letters.insert(letter);
            }
        }
        QVERIFY(main->findChild<QAction*>(QStringLiteral("FullScreen"))->isEnabled());
        QVERIFY(main->findChild<QAction*>(QStringLiteral("VarTaxes"))->isEnabled());
    }

    // A result too wide for its box is shown whole in a smaller font, and its tooltip holds
    // it; a figure that fits keeps the box's own font.
    void resultsAreShownWhole_data() {
        // The box travels through the table as an int and is cast back in the test, which spares
        // the enum a declaration as a Qt meta type.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("figure");
        const QString thirteen = QStringLiteral("$12,057,885,756,919.40");
        const QString nineteen = QStringLiteral("$12,057,885,756,919,000,000.40");
        QTest::newRow("balance, thirteen digits") << int(Box::txtEndBal) << thirteen;
        QTest::newRow("true worth, thirteen digits") << int(Box::txtTrueWorth) << thirteen;
        QTest::newRow("fixed withdrawal, thirteen digits") << int(Box::txtFxdWdr) << thirteen;
        QTest::newRow("variable withdrawal, thirteen digits") << int(Box::txtVarWdr) << thirteen;
        QTest::newRow("buying power, thirteen digits") << int(Box::txtTrueWdr) << thirteen;
        QTest::newRow("balance, nineteen digits") << int(Box::txtEndBal) << nineteen;
        QTest::newRow("buying power, nineteen digits") << int(Box::txtTrueWdr) << nineteen;
        // The counterpart to the wide figures: without it, a box that shrank its font for any text
        // would pass.
        QTest::newRow("balance that fits") << int(Box::txtEndBal) << "$293,723.81";
    }
    void resultsAreShownWhole() {
        QFETCH(int, box);
        QFETCH(QString, figure);
        QLineEdit* e = edit(static_cast<Box>(box));
        // A copy of the font taken before the text goes in, as the measure for both the shrinking
        // and the return.
        const QFont own = e->font();
        // The figure must stay 6 pixels narrower than the box: a box 120 pixels wide leaves 114.
        const int room = e->width() - 6;
        ps.RecalcNeeded = false; // the figures of a completed run, not dimmed as stale
        e->setText(figure);
        // A text put into the buying-power box is an entry, which makes the results stale: its
        // tooltip then says so instead.
        QCOMPARE(e->toolTip(), static_cast<Box>(box) == Box::txtTrueWdr
                                   ? QStringLiteral("Press F2 to update")
                                   : figure);
        // Measured with the font the box has now, so a figure that would be cut off at the edge
        // fails here.
        QVERIFY(QFontMetrics(e->font()).horizontalAdvance(figure) <= room);
        // Only a figure too wide at the box's own font makes it smaller.
        QCOMPARE(e->font().pointSizeF() < own.pointSizeF(),
                 QFontMetrics(own).horizontalAdvance(figure) > room);
        e->clear();
        // Emptying the box gives the old size back, so one long figure does not leave later ones
        // small.
        QCOMPARE(e->font().pointSizeF(), own.pointSizeF());
    }

    // Ctrl+Q from an entry box runs Exit: unchanged estimates end the program at once.
    void controlQExits() {
        // Sent to the entry box, which has the first chance at the key, to show that the shortcut
        // works while a person is typing.
        QTest::keyClick(edit(Box::txtBal), Qt::Key_Q, Qt::ControlModifier);
        // The window calls the end-program function set by the fixture, which counts the call
        // where the program would end.
        QCOMPARE(programEnds, 1);
        QCOMPARE(edit(Box::txtBal)->text(), QString());
    }

    // Alt and a menu's letter opens that menu from an entry box, and types nothing into it.
    void altAndTheLetterOpensItsMenu_data() {
        // The key is stored as an int and cast back to Qt::Key when it is pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Compute Results") << int(Qt::Key_C) << "ComputeResults";
        QTest::newRow("Explain Results") << int(Qt::Key_E) << "ExplainResults";
        QTest::newRow("Reports") << int(Qt::Key_R) << "Reports";
        QTest::newRow("Graphs") << int(Qt::Key_G) << "Graphs";
    }
    void altAndTheLetterOpensItsMenu() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        // A known text goes in first, so a letter that slipped through into the box would show.
        type(Box::txtBal, QStringLiteral("100"));
        QTest::keyClick(edit(Box::txtBal), static_cast<Qt::Key>(key), Qt::AltModifier);
        auto* opened = main->findChild<QMenu*>(menu);
        QVERIFY(opened);
        // The menu may open only after further events, so the test waits for it and does not ask
        // just once.
        QVERIFY(QTest::qWaitFor([opened] { return opened->isVisible(); }));
        QCOMPARE(edit(Box::txtBal)->text(), QStringLiteral("100"));
        QTest::keyClick(opened, Qt::Key_Escape);
        // The first Escape closes the menu and the second takes the keyboard away from the menu
        // bar, where it would otherwise remain.
        QTest::keyClick(main->menuBar(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([opened] { return !opened->isVisible(); }));
    }

    void tabOrderSkipsSwitchedOffBoxes_data() {
        QTest::addColumn<QString>("planType");
        QTest::addColumn<QStringList>("order");
        // The first seven stops are the same for the three plan types; the differences start at
        // the tax box that follows the interest.
        const QStringList head{"txtBal", "txtInf", "comFreq", "txtDep",
                               "txtYDI", "txtYrs", "txtInt"};
        // txtTax is missing here because this plan type switches it off. The list ends with the
        // box it began with, to show that the order closes into a ring.
        QTest::newRow("tax deferred")
            << qs(kTaxDeferred) << head + QStringList{"txtRYrs",    "txtRInt", "txtRTax",
                                                      "txtTrueWdr", "comType", "txtBal"};
        QTest::newRow("fully taxed")
            << qs(kFullyTaxed) << head + QStringList{"txtTax",     "txtRYrs", "txtRInt", "txtRTax",
                                                     "txtTrueWdr", "comType", "txtBal"};
        // This type switches off both tax boxes, so the list is the shortest of the three.
        QTest::newRow("not taxed")
            << qs(kNotTaxed)
            << head + QStringList{"txtRYrs", "txtRInt", "txtTrueWdr", "comType", "txtBal"};
    }
    void tabOrderSkipsSwitchedOffBoxes() {
        QFETCH(QString, planType);
        QFETCH(QStringList, order);
        list(Combo::comType)->setCurrentIndex(list(Combo::comType)->findText(planType));
        edit(Box::txtBal)->setFocus(Qt::OtherFocusReason);
        QStringList seen{focusName()};
        // The starting box is already in the list, so 13 names for a tax deferred plan take 12
        // presses of Tab.
        for (int i = 1; i < order.size(); ++i) {
            tab();
            seen << focusName();
        }
        QCOMPARE(seen, order);
        // And back again with Shift+Tab.
        QStringList back{focusName()};
        for (int i = 1; i < order.size(); ++i) {
            tab(true);
            back << focusName();
        }
        // QFETCH made a copy, so turning the list round does not change the table. It begins and
        // ends with txtBal, so the way back starts where the way forward stopped.
        std::reverse(order.begin(), order.end());
        QCOMPARE(back, order);
        // The start-up entries and the boxes left empty pass their checks, so walking through the
        // window disturbs nobody.
        QVERIFY(messages.shown().isEmpty());
    }

    void leavingABoxChecksIt_data() {
        QTest::addColumn<QString>("planType");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        // The deposit and the yearly increase are checked against each other, so a row also sets
        // the one that is not typed into.
        QTest::addColumn<QString>("depText"); // set in txtDep before, "" keeps it empty
        QTest::addColumn<QString>("ydiText");
        QTest::addColumn<QString>("message"); // "" means accepted
        QTest::addColumn<QString>("focusAfter");

        const QString td = qs(kTaxDeferred), ft = qs(kFullyTaxed);
        const QString period = qs(msg::kPeriodPlacement), numeric = qs(msg::kNotNumeric);
        const QString whole = qs(msg::kFullYearsOnly), years = qs(msg::kInvalidYears);
        const QString percent = qs(msg::kInvalidPercent), belowOne = qs(msg::kPercentBelowOne);
        // Three digits after the period are not an amount of money. The refused rows have the
        // focus back in the box at fault.
        QTest::newRow("balance period") << td << "txtBal"
                                        << "12.345"
                                        << ""
                                        << "4" << period << "txtBal";
        // An empty box is accepted, so a person can pass through without entering anything yet.
        QTest::newRow("balance empty") << td << "txtBal"
                                       << ""
                                       << ""
                                       << "4"
                                       << ""
                                       << "txtInf";
        // The dollar sign and the comma are accepted as typed, and the box keeps them.
        QTest::newRow("balance money") << td << "txtBal"
                                       << "$1,234.56"
                                       << ""
                                       << "4"
                                       << ""
                                       << "txtInf";
        QTest::newRow("buying power letters") << td << "txtTrueWdr"
                                              << "ab"
                                              << ""
                                              << "4" << numeric << "txtTrueWdr";
        // A half year is a number but not a whole one, so it gets a message of its own and not the
        // one for invalid years.
        QTest::newRow("years half") << td << "txtYrs"
                                    << "2.5"
                                    << ""
                                    << "4" << whole << "txtYrs";
        // 100 is a whole number and still refused, so the size is checked as well as the form.
        QTest::newRow("years too many") << td << "txtYrs"
                                        << "100"
                                        << ""
                                        << "4" << years << "txtYrs";
        QTest::newRow("retirement years letters") << td << "txtRYrs"
                                                  << "abc"
                                                  << ""
                                                  << "4" << years << "txtRYrs";
        // Varied is accepted for inflation, interest before retirement and the pre-retirement tax,
        // but not for the interest in retirement.
        QTest::newRow("retirement interest varied") << td << "txtRInt"
                                                    << "Varied"
                                                    << ""
                                                    << "4" << percent << "txtRInt";
        // The sign is not part of the entry: 8 with a percent sign is refused where the amounts do
        // take a dollar sign.
        QTest::newRow("retirement tax sign") << td << "txtRTax"
                                             << "8%"
                                             << ""
                                             << "4" << percent << "txtRTax";
        // A rate below one has its own message, since .5 is a proper number and calling it invalid
        // would not tell the person why.
        QTest::newRow("inflation below one") << td << "txtInf"
                                             << ".5"
                                             << ""
                                             << "4" << belowOne << "txtInf";
        QTest::newRow("inflation varied") << td << "txtInf"
                                          << "Varied"
                                          << ""
                                          << "4"
                                          << ""
                                          << "comFreq";
        QTest::newRow("interest letters") << td << "txtInt"
                                          << "abc"
                                          << ""
                                          << "4" << percent << "txtInt";
        QTest::newRow("interest varied") << td << "txtInt"
                                         << "Varied"
                                         << ""
                                         << "4"
                                         << ""
                                         << "txtRYrs";
        QTest::newRow("tax too high") << ft << "txtTax"
                                      << "100"
                                      << ""
                                      << "4" << percent << "txtTax";
        QTest::newRow("tax varied") << ft << "txtTax"
                                    << "Varied"
                                    << ""
                                    << "4"
                                    << ""
                                    << "txtRYrs";
        // The minus sign makes the entry count as not numeric, so there is no separate message for
        // negative amounts.
        QTest::newRow("deposit minus") << td << "txtDep"
                                       << "-5"
                                       << ""
                                       << "4" << numeric << "txtDep";
        // Even an increase of 0 conflicts with varied deposits; only an empty box does not. The
        // focus goes to the increase and not back to the deposit, because emptying the increase
        // settles it.
        QTest::newRow("deposit varied with increase") << td << "txtDep"
                                                      << "Varied"
                                                      << ""
                                                      << "0" << kDepositConflict << "txtYDI";
        QTest::newRow("deposit varied alone") << td << "txtDep"
                                              << "Varied"
                                              << ""
                                              << ""
                                              << ""
                                              << "txtYDI";
        // The same conflict met from the other side, with the deposit already varied. Here the box
        // at fault is the one just left.
        QTest::newRow("increase with varied deposit") << td << "txtYDI"
                                                      << "2"
                                                      << "Varied"
                                                      << "" << kDepositConflict << "txtYDI";
        QTest::newRow("increase varied with varied deposit") << td << "txtYDI"
                                                             << "Varied"
                                                             << "Varied"
                                                             << "" << kDepositConflict << "txtYDI";
        // Emptying the increase is the way out of the conflict, so it must be accepted while the
        // deposit is still varied.
        QTest::newRow("increase emptied with varied deposit") << td << "txtYDI"
                                                              << ""
                                                              << "Varied"
                                                              << ""
                                                              << ""
                                                              << "txtYrs";
        QTest::newRow("increase varied") << td << "txtYDI"
                                         << "Varied"
                                         << ""
                                         << ""
                                         << ""
                                         << "txtYrs";
        // With the deposit empty there is no conflict to report, so the rate rule for small
        // numbers applies to the increase too.
        QTest::newRow("increase refused") << td << "txtYDI"
                                          << "0.5"
                                          << ""
                                          << "" << belowOne << "txtYDI";
    }
    void leavingABoxChecksIt() {
        QFETCH(QString, planType);
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, depText);
        QFETCH(QString, ydiText);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);
        // The plan type comes first because it switches the tax box on, and a disabled box would
        // not take the focus for the rows that type into it.
        list(Combo::comType)->setCurrentIndex(list(Combo::comType)->findText(planType));
        // Set without moving the focus, so these two entries set off no check before the one under
        // test.
        edit(Box::txtDep)->setText(depText);
        edit(Box::txtYDI)->setText(ydiText);
        auto* target = main->findChild<QLineEdit*>(boxName);
        QVERIFY(target);
        target->setFocus(Qt::OtherFocusReason);
        target->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClicks(target, typed);
        tab();
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(focusName(), focusAfter);
        // A refused entry stays as typed, so the person can mend it and need not start again.
        QCOMPARE(target->text(), typed);
        // The plan state keeps the text of the message as well, and it has to match what was
        // shown.
        if (!message.isEmpty()) QCOMPARE(qs(ps.Prompt), message);
    }

    void clickingAwayChecksButActivationDoesNot() {
        type(Box::txtInt, QStringLiteral("abc"));
        // Another window or a message box taking the activation runs no check.
        QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        // The event is sent by hand and the real focus stays put. Only the reason it carries tells
        // the window that the person has not left the box.
        QCoreApplication::sendEvent(edit(Box::txtInt), &deactivated);
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(edit(Box::txtInt), &popup);
        // Gives a check that was queued by mistake the chance to run, or the empty list below
        // would prove nothing.
        QTest::qWait(0);
        QVERIFY(messages.shown().isEmpty());
        // A click into another box does.
        QTest::mouseClick(edit(Box::txtDep), Qt::LeftButton);
        QTest::qWait(0);
        QCOMPARE(messages.texts(), QStringList{qs(msg::kInvalidPercent)});
        // The click had moved the focus to the deposit; the refusal brings it back.
        QCOMPARE(focusName(), QStringLiteral("txtInt"));
        QCOMPARE(edit(Box::txtInt)->text(), QStringLiteral("abc"));
    }

    void oneMessageAtATimeAndNoLoop() {
        // Two wrong boxes side by side: leaving one must not set off the other, and the person
        // can always mend the entry after OK.
        type(Box::txtInf, QStringLiteral("x"));
        edit(Box::txtBal)->setText(QStringLiteral("y"));
        // The wrong entry in txtInf is left by code here, and the single message expected below
        // shows that this adds none for that box.
        edit(Box::txtBal)->setFocus(Qt::OtherFocusReason);
        // While the box is open, the activation moves and comes back, as on a real desktop.
        messages.setWhileOpen([](const QString&) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(QApplication::focusWidget(), &out);
            // Running events while the message is still open lets a second check start there, if
            // the window had wrongly queued one.
            QCoreApplication::processEvents();
        });
        tab(); // txtBal → txtInf: txtBal is refused, focus back
        QCOMPARE(messages.texts(), QStringList{qs(msg::kNotNumeric)});
        QCOMPARE(focusName(), QStringLiteral("txtBal"));
        // A late second message would arrive during this wait and change the count.
        QTest::qWait(20);
        QCOMPARE(messages.shown().size(), 1);
        messages.setWhileOpen({});
        // Mending the entry lets the person go on.
        type(Box::txtBal, QStringLiteral("500"));
        tab();
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtInf"));
    }

    void boxesLeftInQuickSuccessionAreAllChecked() {
        // Two boxes left before the event loop turns: the first passes, the second is refused.
        edit(Box::txtBal)->setText(QStringLiteral("500"));
        edit(Box::txtInf)->setText(QStringLiteral("x"));
        edit(Box::txtYDI)->setText(QStringLiteral("y"));
        // Only the events are sent and the focus does not really move, so the three boxes are
        // waiting for their checks at the same time when the loop turns.
        for (Box b : {Box::txtBal, Box::txtInf, Box::txtYDI}) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(edit(b), &out);
        }
        QTest::qWait(0);
        // The first refusal takes the focus back; the box after it is not checked yet.
        QCOMPARE(messages.texts(), QStringList{qs(msg::kInvalidPercent)});
        QCOMPARE(focusName(), QStringLiteral("txtInf"));
    }

    void planTypeSwitchKeepsTypedRates() {
        choosePlanType(kFullyTaxed);
        QVERIFY(edit(Box::txtTax)->isEnabled());
        edit(Box::txtTax)->setText(QStringLiteral("25"));
        edit(Box::txtRTax)->setText(QStringLiteral("30"));
        // Both rates are cleared from the screen but kept aside: 25 and 30 go, and the next change
        // back to fully taxed returns them.
        choosePlanType(kNotTaxed);
        QCOMPARE(edit(Box::txtTax)->text(), QString());
        QCOMPARE(edit(Box::txtRTax)->text(), QString());
        QVERIFY(!edit(Box::txtTax)->isEnabled());
        QVERIFY(!edit(Box::txtRTax)->isEnabled());
        choosePlanType(kFullyTaxed);
        QCOMPARE(edit(Box::txtTax)->text(), QStringLiteral("25"));
        QCOMPARE(edit(Box::txtRTax)->text(), QStringLiteral("30"));
        QVERIFY(edit(Box::txtTax)->isEnabled() && edit(Box::txtRTax)->isEnabled());

        // A tax deferred plan clears only the pre-retirement rate. The 30 for retirement still
        // applies and stays in its box.
        choosePlanType(kTaxDeferred);
        QCOMPARE(edit(Box::txtTax)->text(), QString());
        QVERIFY(!edit(Box::txtTax)->isEnabled());
        QCOMPARE(edit(Box::txtRTax)->text(), QStringLiteral("30"));
        choosePlanType(kFullyTaxed);
        QCOMPARE(edit(Box::txtTax)->text(), QStringLiteral("25"));
        // The 25 came back from this field of the plan state, where it is kept as text.
        QCOMPARE(ps.SavedTax, std::string("25"));
    }

    void fullyTaxedWithNothingSavedStillSetsFlags() {
        // The flags are cleared first, so finding them set can only be due to the choice of plan
        // type.
        ps.EstChanged = false;
        ps.RecalcNeeded = false;
        choosePlanType(kFullyTaxed);
        QVERIFY(edit(Box::txtTax)->isEnabled());
        // With no rate kept from earlier there is nothing to put back, and the box is switched on
        // empty.
        QCOMPARE(edit(Box::txtTax)->text(), QString());
        QVERIFY(ps.EstChanged);
        QVERIFY(ps.RecalcNeeded);
    }

    void frequencyChangeSetsFlags() {
        ps.EstChanged = false;
        ps.RecalcNeeded = false;
        // The list signals only a real change, so this needs the starting choice of 12 to stand
        // somewhere other than first.
        list(Combo::comFreq)->setCurrentIndex(0);
        QVERIFY(ps.EstChanged && ps.RecalcNeeded);
    }

    void taxRatesRefusedWithoutPreRetirementTax() {
        QAction* taxRates = main->findChild<QAction*>(QStringLiteral("VarTaxes"));
        for (auto type : {kTaxDeferred, kNotTaxed}) {
            // Cleared in each round, so the list of one message counts only for the plan type
            // being tried.
            messages.clear();
            choosePlanType(type);
            taxRates->trigger();
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral(
                         "No pre-retirement taxes are assessed on this type of savings")});
        }
        messages.clear();
        choosePlanType(kFullyTaxed);
        // A leftover mark from an earlier form. Finding it empty afterwards shows that the command
        // got past the refusal and reset it.
        ps.VarFormExit = "use";
        taxRates->trigger();
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(ps.VarFormExit, std::string());
    }

    void noPlanTypeSelectedAsksForOne() {
        edit(Box::txtRTax)->setText(QStringLiteral("30"));
        // Index -1 selects nothing. The window then asks for a choice and leaves the tax boxes as
        // the last type had them.
        list(Combo::comType)->setCurrentIndex(-1);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                       "press the down arrow at the right to select a value.")});
        QCOMPARE(edit(Box::txtRTax)->text(), QStringLiteral("30"));
        QVERIFY(edit(Box::txtRTax)->isEnabled());
    }

    void f2OnTheWorkedPlanTypedKeyByKey() {
        // The entries not typed here keep their start-up values: a tax deferred plan, 12 deposits
        // a year, an increase of 4, inflation 3, interest 11 and then 7, and a retirement tax of
        // 30.
        type(Box::txtBal, QStringLiteral("10000"));
        tab();
        type(Box::txtDep, QStringLiteral("200"));
        tab();
        type(Box::txtYrs, QStringLiteral("20"));
        tab();
        type(Box::txtRYrs, QStringLiteral("25"));
        tab();
        QVERIFY(ps.EstChanged);
        pressKey(Qt::Key_F2);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(edit(Box::txtEndBal)->text(), QStringLiteral("$293,723.81"));
        // The figures agree with each other: 3 percent off for each of 20 years leaves a factor of
        // 0.54379, and 293,723.81 times that is about 159,725.
        QCOMPARE(edit(Box::txtTrueWorth)->text(), QStringLiteral("$159,725.34"));
        QCOMPARE(edit(Box::txtFxdWdr)->text(), QStringLiteral("$2,075.98"));
        QCOMPARE(edit(Box::txtVarWdr)->text(), QStringLiteral("$1,580.23"));
        // Taking the 30 percent tax from 1,580.23 leaves 1,106.16, and times the same 0.54379 that
        // is 601.52.
        QCOMPARE(edit(Box::txtTrueWdr)->text(), QStringLiteral("$601.52"));
        QVERIFY(!ps.RecalcNeeded);

        // A second F2 with nothing changed shows nothing new.
        edit(Box::txtEndBal)->setText(QStringLiteral("kept"));
        // RecalcNeeded is still false, as text put into a result box is no change to the
        // estimates. F2 therefore computes nothing and the marker stays.
        pressKey(Qt::Key_F2);
        QCOMPARE(edit(Box::txtEndBal)->text(), QStringLiteral("kept"));
        QVERIFY(messages.shown().isEmpty());
    }

    void f3FindsTheDeposit() {
        edit(Box::txtBal)->setText(QStringLiteral("10000"));
        edit(Box::txtYrs)->setText(QStringLiteral("20"));
        edit(Box::txtRYrs)->setText(QStringLiteral("25"));
        // The F2 test run backwards: its buying power of $601.52 goes in, and the deposit of
        // $200.00 it was computed from must come out.
        type(Box::txtTrueWdr, QStringLiteral("601.52"));
        // Cleared after the entries, so the check at the end is about F3 alone: writing the
        // deposit it found does not count as a change by the person.
        ps.EstChanged = false;
        pressKey(Qt::Key_F3);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(edit(Box::txtDep)->text(), QStringLiteral("$200.00"));
        // The other entries stay as typed; the balance is not given the money format that the
        // deposit and the buying power get.
        QCOMPARE(edit(Box::txtBal)->text(), QStringLiteral("10000"));
        QCOMPARE(edit(Box::txtTrueWdr)->text(), QStringLiteral("$601.52"));
        QVERIFY(!ps.EstChanged);
    }

    void f2WithAnInvalidEntryFocusesIt() {
        // Set without typing or leaving the box, so nothing has refused it before F2 makes its own
        // check.
        edit(Box::txtYrs)->setText(QStringLiteral("abc"));
        // The focus starts in another box, so finding it in txtYrs shows that F2 moved it there.
        edit(Box::txtBal)->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_F2);
        QCOMPARE(messages.texts(), QStringList{qs(msg::kInvalidYears)});
        QCOMPARE(focusName(), QStringLiteral("txtYrs"));
        QTest::qWait(10);
        QCOMPARE(messages.shown().size(),
                 1); // moving the focus to the entry at fault checks nothing
    }
};

QTEST_MAIN(frmMainTest)
#include "frmMainTest.moc"
