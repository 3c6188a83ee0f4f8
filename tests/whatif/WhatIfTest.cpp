// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > What if… (F7): every row against F2 on the same changed plan typed into
// the main screen; a schedule that varies changes in every step; a row that fails a check
// shows its message; the main screen and the flags are left as they were; Copy and Print.
#include "Messages.h"
#include "Parsers.h"
#include "VarianceStep.h"
#include "WhatIfCommands.h"
#include "WhatIfTable.h"
#include "WindowTest.h"
#include "frmWhatIf.h"

#include <QPushButton>

#include <QClipboard>
#include <QGuiApplication>
#include <QTableWidget>

using namespace nestwise;
using namespace nestwise::test;

using Edits = QList<QPair<QString, QString>>; // box objectName, text
using Steps = QList<QPair<QString, QString>>; // a deposit schedule: value, years

// Checks the what-if table by making each change a second time by hand. A typical test enters a
// plan, opens the window, copies out one row, types the same change into the main screen, runs F2
// and compares the row with the four result boxes or with the message that F2 gives. The plan
// state, main window, message boxes, dialogs and printer are inherited and shared by the helpers,
// which either type into boxes or write a schedule straight into the plan. The remaining tests
// cover what opening the window must leave alone, and the Copy and Print buttons.
class WhatIfTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installWhatIf(window.site()); }

    // The worked plan with a pre-retirement tax, as a fully taxed plan.
    void enterPlan() {
        choose(Combo::comType, qs(kFullyTaxed));
        // The expected texts in the first data table are worked from these figures: 8.3 becomes
        // 6.3 at -2 points, and a deposit of 200 becomes 160 at -20 %. A figure changed here must
        // be changed there too.
        for (auto [b, t] : {std::pair{Box::txtBal, "10000"},
                            {Box::txtDep, "200"},
                            {Box::txtYDI, "4"},
                            {Box::txtYrs, "20"},
                            {Box::txtInt, "8.3"},
                            {Box::txtTax, "15"},
                            {Box::txtInf, "3"},
                            {Box::txtRYrs, "4"},
                            {Box::txtRInt, "7"},
                            {Box::txtRTax, "30"}})
            set(b, QString::fromLatin1(t));
    }

    // Looks the window up by object name after triggering the menu item. The result is null when
    // no such window exists, which the failed-check test relies on.
    frmWhatIf* whatIf() {
        trigger("mnuWhatIf");
        return main->findChild<frmWhatIf*>(QStringLiteral("frmWhatIf"));
    }
    // A cell without an item gives an empty string, so the list keeps one entry for each column:
    // index 0 is the row's heading and mid(1) is its figures.
    static QStringList rowCells(QTableWidget* table, int row) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
        return cells;
    }
    // The order must be that of table columns 1 to 4, because the tests compare this list with
    // cells.mid(1).
    QStringList mainResults() const {
        return {box(Box::txtEndBal)->text(), box(Box::txtFxdWdr)->text(),
                box(Box::txtVarWdr)->text(), box(Box::txtTrueWdr)->text()};
    }
    // Searches the boxes for an object name. An unknown name gives txtBal, so the names in the
    // data rows must match boxName exactly.
    Box boxNamed(const QString& name) const {
        for (int i = 0; i < kBoxCount; ++i)
            if (qs(boxName(static_cast<Box>(i))) == name) return static_cast<Box>(i);
        return Box::txtBal;
    }
    void type(const Edits& edits) {
        for (const auto& [name, text] : edits)
            set(boxNamed(name), text);
    }
    // A deposit schedule in place of the fixed deposit, as its form's Use leaves it.
    void varyDeposits(const Steps& steps) {
        // No steps means that the fixed deposit stays, which lets fixed and varied data rows share
        // one test.
        if (steps.isEmpty()) return;
        // The steps are in the plan before the deposit box says Varied.
        storeVarianceItems(steps);
        set(Box::txtYDI, QString());
        set(Box::txtDep, QStringLiteral("Varied"));
    }
    void storeVarianceItems(const Steps& steps) {
        // Clearing the whole list first keeps steps of an earlier, longer schedule from staying
        // behind the new ones. The new steps then start at cell 1.
        ps.DepVarList = {};
        int cell = 1;
        for (const auto& [value, years] : steps)
            ps.DepVarList[static_cast<std::size_t>(cell++)] =
                *VarianceItem(value.toStdString(), years.toStdString());
        // The steps were written past the boxes, so no edit has reported the change; it is
        // reported here by hand.
        OnEstimateChanged(ps);
    }

private Q_SLOTS:
    void everyRowIsF2OnThatPlan_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<Edits>("edits");
        QTest::newRow("as it is") << 0 << "The plan as it is" << Edits{};
        const struct {
            const char* change;
            const char* box;
            const char* text;
        } rows[] = {{"Pre-retirement interest -2 points", "txtInt", "6.3"},
                    {"Pre-retirement interest -1 point", "txtInt", "7.3"},
                    {"Pre-retirement interest +1 point", "txtInt", "9.3"},
                    {"Pre-retirement interest +2 points", "txtInt", "10.3"},
                    {"Retirement interest -2 points", "txtRInt", "5"},
                    {"Retirement interest -1 point", "txtRInt", "6"},
                    {"Retirement interest +1 point", "txtRInt", "8"},
                    {"Retirement interest +2 points", "txtRInt", "9"},
                    {"Inflation -1 point", "txtInf", "2"},
                    {"Inflation +1 point", "txtInf", "4"},
                    {"Years of saving -5", "txtYrs", "15"},
                    {"Years of saving -2", "txtYrs", "18"},
                    {"Years of saving +2", "txtYrs", "22"},
                    {"Years of saving +5", "txtYrs", "25"},
                    {"Years of withdrawing -5", "txtRYrs", "-1"},
                    {"Years of withdrawing -2", "txtRYrs", "2"},
                    {"Years of withdrawing +2", "txtRYrs", "6"},
                    {"Years of withdrawing +5", "txtRYrs", "9"},
                    {"Deposit -20 %", "txtDep", "160"},
                    {"Deposit -10 %", "txtDep", "180"},
                    {"Deposit +10 %", "txtDep", "220"},
                    {"Deposit +20 %", "txtDep", "240"}};
        // Row 0 is the unchanged plan, so numbering starts at 1 and the array must keep the
        // table's order. Its 22 entries and row 0 make the 23 rows that the test expects.
        int n = 1;
        for (const auto& r : rows) {
            QTest::newRow(r.change)
                << n++ << QString::fromLatin1(r.change)
                << Edits{{QString::fromLatin1(r.box), QString::fromLatin1(r.text)}};
        }
    }
    void everyRowIsF2OnThatPlan() {
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(Edits, edits);
        enterPlan();
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        QTableWidget* table = window->table();
        QCOMPARE(table->rowCount(), 23);
        // Copied out before the main screen is edited, so the comparison uses what the window
        // showed for the original plan.
        const QStringList cells = rowCells(table, row);
        QCOMPARE(cells.first(), change);

        for (const auto& [name, text] : edits)
            set(boxNamed(name), text);
        trigger("FullScreen");
        // The data does not say which rows fail. The prompt left by F2 decides: with text in it
        // the row must carry that message, and without it the row must carry the figures.
        if (!ps.Prompt.empty()) {
            // The plan fails a check: the row shows its message across the figures.
            QCOMPARE(messages.texts(), QStringList{qs(ps.Prompt)});
            QCOMPARE(cells.at(1), qs(ps.Prompt));
            QCOMPARE(table->columnSpan(row, 1), 4);
            messages.clear();
            return;
        }
        QCOMPARE(cells.mid(1), mainResults());
    }

    // Changed deposits with cents, fixed and varied, and rates whose change has many places:
    // each row is F2 on the changed plan as a person types it (a deposit to the cent by the
    // money rule, a rate to its 15 significant digits), or that plan's own message.
    void changedValuesAreTypedAsAPersonWould_data() {
        // The plan column is typed over the worked plan and typed is the same change made by hand.
        // The two step columns hold the schedule before and after, empty for a fixed deposit. A
        // message that is not empty means the row must be refused.
        QTest::addColumn<Edits>("plan");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<Edits>("typed");
        QTest::addColumn<Steps>("typedSteps");
        QTest::addColumn<QString>("message");
        // The exact products are 282.856, 318.213, 388.927 and 424.284, so the four rows cover
        // rounding to the cent both up and down.
        const Edits dep{{"txtDep", "353.57"}};
        QTest::newRow("353.57 -20 %")
            << dep << Steps{} << 19 << Edits{{"txtDep", "282.86"}} << Steps{} << QString();
        QTest::newRow("353.57 -10 %")
            << dep << Steps{} << 20 << Edits{{"txtDep", "318.21"}} << Steps{} << QString();
        QTest::newRow("353.57 +10 %")
            << dep << Steps{} << 21 << Edits{{"txtDep", "388.93"}} << Steps{} << QString();
        QTest::newRow("353.57 +20 %")
            << dep << Steps{} << 22 << Edits{{"txtDep", "424.28"}} << Steps{} << QString();
        // The dollar sign and comma must not hinder the change: 1234.56 x 0.8 is 987.648, typed as
        // 987.65.
        QTest::newRow("$1,234.56 -20 %") << Edits{{"txtDep", "$1,234.56"}} << Steps{} << 19
                                         << Edits{{"txtDep", "987.65"}} << Steps{} << QString();
        // 1.15 x 0.9 is 1.03499999999999992 as a double: its 15 digits are 1.035, half a cent.
        QTest::newRow("1.15 -10 % rounds half up")
            << Edits{{"txtDep", "1.15"}} << Steps{} << 20 << Edits{{"txtDep", "1.04"}} << Steps{}
            << QString();
        // 1.15 x 1.1 is 1.265, again exactly half a cent, and goes up to 1.27.
        QTest::newRow("1.15 +10 % rounds half up")
            << Edits{{"txtDep", "1.15"}} << Steps{} << 21 << Edits{{"txtDep", "1.27"}} << Steps{}
            << QString();
        // Each step is rounded by itself, so 1.15 becomes 0.92, 1.04, 1.27 and 1.38 over the four
        // rows. The years, 10 + 10, fill the worked plan's 20 years of saving and do not change.
        const Steps varied{{"353.57", "10"}, {"1.15", "10"}};
        QTest::newRow("varied -20 %") << Edits{} << varied << 19 << Edits{}
                                      << Steps{{"282.86", "10"}, {"0.92", "10"}} << QString();
        QTest::newRow("varied -10 %") << Edits{} << varied << 20 << Edits{}
                                      << Steps{{"318.21", "10"}, {"1.04", "10"}} << QString();
        QTest::newRow("varied +10 %") << Edits{} << varied << 21 << Edits{}
                                      << Steps{{"388.93", "10"}, {"1.27", "10"}} << QString();
        QTest::newRow("varied +20 %") << Edits{} << varied << 22 << Edits{}
                                      << Steps{{"424.28", "10"}, {"1.38", "10"}} << QString();
        // On a large balance the 13th to 15th digits of a rate move the cents.
        QTest::newRow("interest of 15 digits +1 point")
            << Edits{{"txtBal", "1000000000000"}, {"txtInt", "7.12345678901499"}} << Steps{} << 3
            << Edits{{"txtInt", "8.12345678901499"}} << Steps{} << QString();
        // 1.5 - 1 is 0.5, a rate that typing it into the box refuses as well, so a message is
        // expected in place of figures.
        QTest::newRow("interest 1.5 -1 point")
            << Edits{{"txtInt", "1.5"}} << Steps{} << 2 << Edits{{"txtInt", "0.5"}} << Steps{}
            << qs(msg::kPercentBelowOne);
        QTest::newRow("retirement interest 98.5 +1 point")
            << Edits{{"txtRInt", "98.5"}} << Steps{} << 7 << Edits{{"txtRInt", "99.5"}} << Steps{}
            << qs(msg::kInvalidPercent);
    }
    void changedValuesAreTypedAsAPersonWould() {
        QFETCH(Edits, plan);
        QFETCH(Steps, steps);
        QFETCH(int, row);
        QFETCH(Edits, typed);
        QFETCH(Steps, typedSteps);
        QFETCH(QString, message);
        enterPlan();
        type(plan);
        // Comes after the plan's edits because it overwrites the deposit box.
        varyDeposits(steps);
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        const QStringList cells = rowCells(window->table(), row);

        type(typed);
        // Only the stored steps need replacing, since varyDeposits has already set the deposit box
        // to Varied.
        if (!typedSteps.isEmpty()) storeVarianceItems(typedSteps);
        trigger("FullScreen");
        if (!message.isEmpty()) {
            QCOMPARE(cells.at(1), message);
            QCOMPARE(messages.texts(), QStringList{message});
            messages.clear();
            return;
        }
        // Checked before the figures, so that a plan stopped by a check cannot pass on results
        // that F2 did not work out.
        QCOMPARE(qs(ps.Prompt), QString());
        QCOMPARE(cells.mid(1), mainResults());
    }

    // A change that makes a step's value longer than its field refuses the row: the step is
    // not left as it was under a heading that says it changed.
    void aStepTooLongForItsFieldRefusesTheRow() {
        enterPlan();
        // Fifteen nines are the edge: +10 % gives 1099999999999998.9, with sixteen digits before
        // the point, while -10 % gives 899999999999999.1, still with fifteen. So row 21 is refused
        // and row 20 keeps its figures.
        varyDeposits({{"999999999999999", "20"}});
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        QCOMPARE(rowCells(window->table(), 21).at(1), qs(whatifmsg::kStepTooLong));
        QCOMPARE(rowCells(window->table(), 20).first(), QStringLiteral("Deposit -10 %"));
        QVERIFY(rowCells(window->table(), 20).at(1).startsWith(QLatin1Char('$')));
    }

    void aVariedScheduleChangesInEveryStep() {
        enterPlan();
        // The years, 12 + 8, match the 20 years of saving exactly. The rows that change the saving
        // to 18 and 22 years therefore break the match, as the end of this test expects.
        ps.IntVarList[1] = *VarianceItem("8", "12");
        ps.IntVarList[2] = *VarianceItem("6.5", "8");
        set(Box::txtInt, QStringLiteral("Varied"));
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        const QStringList cells = rowCells(window->table(), 4); // +2 points
        // Two points are added to each step, 8 to 10 and 6.5 to 8.5, while the years stay as they
        // were.
        ps.IntVarList[1] = *VarianceItem("10", "12");
        ps.IntVarList[2] = *VarianceItem("8.5", "8");
        OnEstimateChanged(ps);
        trigger("FullScreen");
        QCOMPARE(cells.mid(1), mainResults());
        // Years of saving -2 and +2 no longer fit the schedule: its messages stand in the rows.
        QCOMPARE(rowCells(window->table(), 12).at(1),
                 QStringLiteral("Total Year mismatch between main screen and Interest Variance."));
        QCOMPARE(rowCells(window->table(), 13).at(1),
                 QStringLiteral("Interest variance years greater than total years of saving."));
    }

    void theMainScreenAndTheFlagsStayAsTheyWere() {
        enterPlan();
        // Calculating first fills the result boxes and the plan's balances, so there are real
        // figures that opening the window could disturb.
        trigger("FullScreen");
        QStringList before;
        for (int i = 0; i < kBoxCount; ++i)
            before << box(static_cast<Box>(i))->text();
        // Raised by hand after F2, so the test would notice if the window's own calculations
        // cleared it.
        ps.EstChanged = true;
        // A full copy of the plan, taken after the flag is set and before the window opens, to
        // compare its balances and schedule with.
        const PlanState planBefore = ps;
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        QStringList after;
        for (int i = 0; i < kBoxCount; ++i)
            after << box(static_cast<Box>(i))->text();
        QCOMPARE(after, before);
        QVERIFY(ps.EstChanged);
        QVERIFY(!ps.RecalcNeeded);
        QCOMPARE(ps.EndBal, planBefore.EndBal);
        QCOMPARE(ps.BalYr, planBefore.BalYr);
        QCOMPARE(ps.IntVarList, planBefore.IntVarList);
        // Messages for single rows belong in the table, so opening the window must bring up no
        // message box.
        QVERIFY(messages.shown().isEmpty());
    }

    void aFailedCheckOnThePlanShowsItsMessageAndNoWindow() {
        set(Box::txtYrs, QStringLiteral("abc"));
        // Here the plan itself is bad, not one changed row, so there is nothing to tabulate and
        // the lookup must find no window.
        QVERIFY(!whatIf());
        QCOMPARE(messages.texts(), QStringList{qs(readYears("abc").message)});
    }

    void copyAndPrintAndAccessibility() {
        enterPlan();
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        QCOMPARE(window->table()->accessibleName(), QStringLiteral("What if\u2026 table"));
        QCOMPARE(window->windowTitle(), QStringLiteral("What if\u2026"));
        QTest::mouseClick(window->button(QStringLiteral("cmbCopy")), Qt::LeftButton);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1 + 23 + 1); // the headings, the rows, and the last line end
        QCOMPARE(lines[0].split(QLatin1Char('\t')).size(), 5);
        QCOMPARE(lines[1].split(QLatin1Char('\t')), rowCells(window->table(), 0));

        // The dialog's answer is scripted before the click that asks for it.
        dialogs.nextPrintAccepted();
        QTest::mouseClick(window->button(QStringLiteral("cmbPrint")), Qt::LeftButton);
        QCOMPARE(dialogs.shown().first().flags, 12);
        const QString printed = printer.operations().join(QLatin1Char('\n'));
        QVERIFY2(printed.contains(QStringLiteral("The plan as it is")), qPrintable(printed));
        QVERIFY(printed.contains(rowCells(window->table(), 0).at(1)));
        // A last operation of "end" shows that the print job was closed after the table was drawn.
        QCOMPARE(printer.operations().last(), QStringLiteral("end"));
    }
};

QTEST_MAIN(WhatIfTest)
#include "WhatIfTest.moc"
