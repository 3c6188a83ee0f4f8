// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > What if… (F7): every row against F2 on the same changed plan typed into
// the main screen; a schedule that varies changes in every step; a row that fails a check
// shows its message; the main screen and the flags are left as they were; Copy and Print.
#include "Parsers.h"
#include "VarianceStep.h"
#include "WhatIfCommands.h"
#include "WindowTest.h"
#include "frmWhatIf.h"

#include <QPushButton>

#include <QClipboard>
#include <QGuiApplication>
#include <QTableWidget>

using namespace nestwise;
using namespace nestwise::test;

using Edits = QList<QPair<QString, QString>>; // box objectName, text

class WhatIfTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installWhatIf(window.site()); }

    // The worked plan with a pre-retirement tax, as a fully taxed plan.
    void enterPlan() {
        choose(Combo::comType, qs(kFullyTaxed));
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

    frmWhatIf* whatIf() {
        trigger("mnuWhatIf");
        return main->findChild<frmWhatIf*>(QStringLiteral("frmWhatIf"));
    }
    static QStringList rowCells(QTableWidget* table, int row) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
        return cells;
    }
    QStringList mainResults() const {
        return {box(Box::txtEndBal)->text(), box(Box::txtFxdWdr)->text(),
                box(Box::txtVarWdr)->text(), box(Box::txtTrueWdr)->text()};
    }
    Box boxNamed(const QString& name) const {
        for (int i = 0; i < kBoxCount; ++i)
            if (qs(boxName(static_cast<Box>(i))) == name) return static_cast<Box>(i);
        return Box::txtBal;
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
        const QStringList cells = rowCells(table, row);
        QCOMPARE(cells.first(), change);

        for (const auto& [name, text] : edits)
            set(boxNamed(name), text);
        trigger("FullScreen");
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

    void aVariedScheduleChangesInEveryStep() {
        enterPlan();
        ps.IntVarList[1] = *VarianceItem("8", "12");
        ps.IntVarList[2] = *VarianceItem("6.5", "8");
        set(Box::txtInt, QStringLiteral("Varied"));
        frmWhatIf* window = whatIf();
        QVERIFY(window);
        const QStringList cells = rowCells(window->table(), 4); // +2 points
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
        trigger("FullScreen");
        QStringList before;
        for (int i = 0; i < kBoxCount; ++i)
            before << box(static_cast<Box>(i))->text();
        ps.EstChanged = true;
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
        QVERIFY(messages.shown().isEmpty());
    }

    void aFailedCheckOnThePlanShowsItsMessageAndNoWindow() {
        set(Box::txtYrs, QStringLiteral("abc"));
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

        dialogs.nextPrintAccepted();
        QTest::mouseClick(window->button(QStringLiteral("cmbPrint")), Qt::LeftButton);
        QCOMPARE(dialogs.shown().first().flags, 12);
        const QString printed = printer.operations().join(QLatin1Char('\n'));
        QVERIFY2(printed.contains(QStringLiteral("The plan as it is")), qPrintable(printed));
        QVERIFY(printed.contains(rowCells(window->table(), 0).at(1)));
        QCOMPARE(printer.operations().last(), QStringLiteral("end"));
    }
};

QTEST_MAIN(WhatIfTest)
#include "WhatIfTest.moc"
