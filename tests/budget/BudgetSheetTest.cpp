// SPDX-License-Identifier: GPL-3.0-or-later
// The budget worksheets without a window: the sums and their order, the sign of the result on
// each sheet, the change step and the leave check on the plan state, Clear All Entries, and the
// 50 printout lines as the print surface receives them.
#include "BudgetSheet.h"
#include "BudgetPrintout.h"
#include "EngineText.h"
#include "Messages.h"
#include "RecordingPrintSurface.h"

#include <QtTest>

using namespace nestwise;
using nestwise::test::RecordingPrintSurface;

// Checks the budget arithmetic and its rules on a bare PlanState, with no window and no
// application object. Text goes in through the change step or the leave check, and the tests read
// back the stored cells, the totals and any refusal left in Prompt. Some tests also write a cell
// directly, which tells a figure that was recomputed from one that was merely left standing.
// Printing is recorded as a list of operations, and Apply works on an in-memory screen. Tests that
// need a plan fill a PlanState of their own, so none depends on what ran before it.
Q_DECLARE_METATYPE(nestwise::BudgetKind)

namespace {

// A sheet filled through its change steps, as typing would fill it.
void type(PlanState& ps, BudgetKind kind, int box, std::string_view text) {
    // The returned verdict is dropped, so a refused text does not fail here. Use this helper for
    // amounts the sheet accepts and call BudgetChangeStep directly where the verdict matters.
    BudgetChangeStep(ps, kind, box, text);
}

} // namespace

// QtTest runs the private slots, and a slot with a _data partner runs once for each row of it. Box
// numbers are used directly as indexes throughout: 1 to 7 are income, 8 its total, 9 to 36
// expenses, 37 their total and 38 the result.
class BudgetSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totalsAddTheirOwnBoxesInOrder() {
        BudgetValues v{};
        for (int n = 1; n <= kBudgetBoxes; ++n)
            v[static_cast<std::size_t>(n)] = n; // summary cells hold junk that must not count
        // The seven income boxes give 28. If the sum ran one cell too far it would take in the 8
        // of the income total and give 36.
        QCOMPARE(incomeTotal(v), 1.0 + 2 + 3 + 4 + 5 + 6 + 7);
        double expenses = 0;
        // Boxes 9 to 36 hold 28 figures that average 22.5, so the expected sum is 630. Cells 37
        // and 38 would push it to 705.
        for (int n = 9; n <= 36; ++n)
            expenses += n;
        QCOMPARE(expenseTotal(v), expenses);

        // Added in box order: a huge first figure swallows the small one before it cancels.
        BudgetValues order{};
        // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16 and the last step leaves
        // 0. Adding boxes 1 and 3 first would leave 1, so the exact comparison pins the order.
        order[1] = 1e16;
        order[2] = 1;
        order[3] = -1e16;
        QCOMPARE(incomeTotal(order), 0.0);
        order = {};
        // The large figures sit in the first and last expense boxes, so both ends of the range
        // must be included for them to cancel.
        order[9] = 1e16;
        order[10] = 1;
        order[36] = -1e16;
        QCOMPARE(expenseTotal(order), 0.0);
    }

    void resultSignDependsOnTheSheet_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::addColumn<QString>("result");
        // Both rows use income 2000 and expenses 2500. The current sheet takes income less
        // expenses, which is -500; the retirement sheet takes expenses less income, which is 500.
        QTest::newRow("current: what is left over") << BudgetKind::Current << "-500.00";
        QTest::newRow("retirement: what must be withdrawn") << BudgetKind::Retirement << "500.00";
    }
    void resultSignDependsOnTheSheet() {
        QFETCH(BudgetKind, kind);
        QFETCH(QString, result);
        PlanState ps;
        type(ps, kind, 1, "2,000.00");
        type(ps, kind, 9, "2500");
        const BudgetValues& v = budgetValues(ps, kind);
        QCOMPARE(v[kIncomeTotalBox], 2000.0);
        QCOMPARE(v[kExpenseTotalBox], 2500.0);
        QCOMPARE(qs(budgetTotalText(v[kResultBox])), result);
        // The other sheet's values are untouched.
        const BudgetValues& other = budgetValues(
            ps, kind == BudgetKind::Current ? BudgetKind::Retirement : BudgetKind::Current);
        // The sheets share all their code and differ by kind alone, so a step that picked the
        // wrong array would show up here.
        QCOMPARE(other, BudgetValues{});
    }

    // Two amounts that a double holds but whose sum it does not: the second is refused as it is
    // typed and when it is left, and no total ever shows NaN or Infinity.
    void totalsTooLargeRefuseTheAmount_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        // Both boxes of a row lie on the same side of the sheet, because amounts in an income and
        // an expense box would never be added together. The first and last boxes of the current
        // sheet's ranges are among them.
        QTest::newRow("current income") << BudgetKind::Current << 1 << 7;
        QTest::newRow("current expenses") << BudgetKind::Current << 9 << 36;
        QTest::newRow("retirement income") << BudgetKind::Retirement << 2 << 3;
        QTest::newRow("retirement expenses") << BudgetKind::Retirement << 20 << 21;
    }
    void totalsTooLargeRefuseTheAmount() {
        QFETCH(BudgetKind, kind);
        QFETCH(int, first);
        QFETCH(int, second);
        // The text is 309 characters long. One such amount fits, but two make 2e308, beyond the
        // largest double of about 1.8e308, and the sum would be Infinity.
        const std::string huge = "1" + std::string(308, '0'); // 10^308, below the largest double
        PlanState ps;
        QVERIFY(BudgetChangeStep(ps, kind, first, huge).accepted);
        // This has to be a copy: the steps below write to the same cells, and a reference would
        // compare them with themselves.
        const BudgetValues before = budgetValues(ps, kind);

        const BudgetChange typed = BudgetChangeStep(ps, kind, second, huge);
        QVERIFY(!typed.accepted);
        QCOMPARE(qs(ps.Prompt), qs(msg::kFiguresTooLarge));
        QCOMPARE(budgetValues(ps, kind), before); // the amount counts as 0, totals as they were

        // Without this the message of the change step would still be there, and the leave check
        // could pass without having said anything.
        ps.Prompt.clear();
        const BudgetLeave left = BudgetLeaveCheck(ps, kind, second, huge);
        QVERIFY(!left.accepted);
        QCOMPARE(qs(ps.Prompt), qs(msg::kFiguresTooLarge));
        QCOMPARE(budgetValues(ps, kind), before);
        // All three summary cells are looked at because an infinite total would also spoil the
        // result: it would be infinite, or NaN if both totals were.
        for (int n : {kIncomeTotalBox, kExpenseTotalBox, kResultBox}) {
            const QString shown = qs(budgetTotalText(budgetValues(ps, kind)[n]));
            QVERIFY2(!shown.contains(QLatin1String("NaN")) && !shown.contains(QLatin1String("Inf")),
                     qPrintable(shown));
        }
        // A smaller amount in its place is taken as usual.
        QVERIFY(BudgetChangeStep(ps, kind, second, "5").accepted);
    }

    void changeStepReadsTheText_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("totalBox");
        // The last column is the total the change reports as affected: 8 for an income box, 37 for
        // an expense box and 0 when the text is refused.
        QTest::newRow("plain income") << 1 << "1500" << 1500.0 << "" << 8;
        QTest::newRow("dollar and commas") << 7 << "$1,234.56" << 1234.56 << "" << 8;
        QTest::newRow("empty is zero") << 2 << "" << 0.0 << "" << 8;
        // A text that ends in a period must pass, or nobody could type 12.5 without a message on
        // the way.
        QTest::newRow("trailing period while typing") << 3 << "12." << 12.0 << "" << 8;
        QTest::newRow("first expense") << 9 << "850" << 850.0 << "" << 37;
        QTest::newRow("last expense") << 36 << "19.9" << 19.9 << "" << 37;
        QTest::newRow("three decimals") << 1 << "12.345" << 0.0 << qs(msg::kPeriodPlacement) << 0;
        QTest::newRow("letters") << 20 << "abc" << 0.0 << qs(msg::kNotNumeric) << 0;
        // The minus sign makes the text not numeric, so a typed amount can't be negative; only the
        // result box goes below zero.
        QTest::newRow("minus sign") << 5 << "-5" << 0.0 << qs(msg::kNotNumeric) << 0;
    }
    void changeStepReadsTheText() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, message);
        QFETCH(int, totalBox);
        for (BudgetKind kind : {BudgetKind::Current, BudgetKind::Retirement}) {
            PlanState ps;
            // Figures from earlier changes, which a refused text must leave standing.
            type(ps, kind, 4, "100");
            // Boxes 4 and 30 appear in no data row, so the step under test never overwrites them.
            // They give totals of 100 and 40 before it runs.
            type(ps, kind, 30, "40");
            BudgetValues& v = budgetValues(ps, kind);
            // Written straight into the cell, so the totals don't include the 77. A refused text
            // must turn it into 0, and an accepted one must replace it.
            v[static_cast<std::size_t>(box)] = 77; // what the box held before this change
            const BudgetValues before = v;
            // Filling the sheet above has already set the flag, so it is lowered to show that this
            // one step raises it.
            ps.EstChanged = false;

            const BudgetChange change = BudgetChangeStep(ps, kind, box, text.toStdString());
            QVERIFY(ps.EstChanged); // refused or not
            QCOMPARE(qs(ps.Prompt), message);
            QCOMPARE(change.accepted, message.isEmpty());
            QCOMPARE(change.totalBox, totalBox);
            // For a refused text the expected value is 0: the box's amount is dropped while the
            // totals keep their figures. The two disagree until the next accepted change.
            QCOMPARE(v[static_cast<std::size_t>(box)], value);
            if (message.isEmpty()) {
                // The totals are worked out afresh from the stored cells. With 1500 in box 1 they
                // are 1600 and 40, and the result is 1560 on the current sheet and -1560 on the
                // other.
                QCOMPARE(v[kIncomeTotalBox], incomeTotal(v));
                QCOMPARE(v[kExpenseTotalBox], expenseTotal(v));
                QCOMPARE(v[kResultBox], budgetResult(kind, incomeTotal(v), expenseTotal(v)));
            } else {
                for (int n : {kIncomeTotalBox, kExpenseTotalBox, kResultBox})
                    QCOMPARE(v[static_cast<std::size_t>(n)], before[static_cast<std::size_t>(n)]);
            }
        }
    }

    void summaryBoxesHaveNoChangeStep() {
        PlanState ps;
        for (int box : {kIncomeTotalBox, kExpenseTotalBox, kResultBox}) {
            // In an entry box "abc" would leave a message. The empty Prompt shows that the text of
            // a summary box is not even read.
            const BudgetChange change = BudgetChangeStep(ps, BudgetKind::Current, box, "abc");
            QVERIFY(!change.accepted);
            QVERIFY(ps.Prompt.empty());
        }
        QVERIFY(!ps.EstChanged);
        QCOMPARE(ps.CurBudget, BudgetValues{});
    }

    void leavingFormatsOrRefuses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<bool>("emptyAfter");
        QTest::addColumn<double>("value");
        QTest::newRow("thousands") << "1500" << true << "1,500.00" << false << 1500.0;
        QTest::newRow("dollar sign, one decimal")
            << "$2,675.5" << true << "2,675.50" << false << 2675.5;
        QTest::newRow("millions") << "1234567.8" << true << "1,234,567.80" << false << 1234567.8;
        // A zero amount still comes back formatted as "0.00", with emptyAfter telling the caller
        // to blank the box instead of showing it.
        QTest::newRow("zero empties") << "0" << true << "0.00" << true << 0.0;
        QTest::newRow("empty stays empty") << "" << true << "0.00" << true << 0.0;
        QTest::newRow("refused") << "12.345" << false << "" << false << 0.0;
    }
    void leavingFormatsOrRefuses() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, formatted);
        QFETCH(bool, emptyAfter);
        QFETCH(double, value);
        PlanState ps;
        type(ps, BudgetKind::Retirement, 2, "300");
        // The 55 replaces the stored 300 without touching the total. The value column then proves
        // that leaving stores the amount again, and the total of 300 proves that it adds nothing
        // up.
        ps.RetBudget[2] = 55;
        const BudgetLeave left =
            BudgetLeaveCheck(ps, BudgetKind::Retirement, 2, text.toStdString());
        QCOMPARE(left.accepted, accepted);
        QCOMPARE(qs(left.formatted), formatted);
        QCOMPARE(left.emptyAfter, emptyAfter);
        QCOMPARE(ps.RetBudget[2], value);
        QCOMPARE(ps.Prompt.empty(), accepted);
        // Leaving recomputes nothing: the reformatting's own change step does.
        QCOMPARE(ps.RetBudget[kIncomeTotalBox], 300.0);
    }

    void clearAllEntries() {
        PlanState ps;
        type(ps, BudgetKind::Current, 1, "2000");
        type(ps, BudgetKind::Current, 33, "120");
        type(ps, BudgetKind::Retirement, 1, "900");
        ps.EstChanged = false;
        // Only the sheet named is cleared, totals included; the 900 on the retirement sheet must
        // survive.
        ClearBudget(ps, BudgetKind::Current);
        QCOMPARE(ps.CurBudget, BudgetValues{});
        QVERIFY(ps.EstChanged);
        QCOMPARE(ps.RetBudget[1], 900.0);

        // Nothing to clear: nothing changes, not even the flag.
        ps.EstChanged = false;
        ClearBudget(ps, BudgetKind::Current);
        QVERIFY(!ps.EstChanged);
    }

    void boxTextsOfValues_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("totalText");
        // Zero is the one value in these rows where the two texts differ: an entry box goes blank
        // and a total reads 0.00.
        QTest::newRow("zero") << 0.0 << ""
                              << "0.00";
        QTest::newRow("grouped") << 1234.5 << "1,234.50"
                                 << "1,234.50";
        QTest::newRow("negative") << -12.0 << "-12.00"
                                  << "-12.00";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value as it
        // stands would give 1.00. The expected 1.01 follows the decimal figure.
        QTest::newRow("half cent away from zero") << 1.005 << "1.01"
                                                  << "1.01";
        // The blank depends on the value being exactly zero, not on how it reads: 0.004 is shown
        // as 0.00.
        QTest::newRow("below a cent") << 0.004 << "0.00"
                                      << "0.00";
    }
    void boxTextsOfValues() {
        QFETCH(double, value);
        QFETCH(QString, boxText);
        QFETCH(QString, totalText);
        QCOMPARE(qs(budgetBoxText(value)), boxText);
        QCOMPARE(qs(budgetTotalText(value)), totalText);
    }

    void sheetsDifferOnlyInTheirWords() {
        const BudgetDesign& cur = budgetDesign(BudgetKind::Current);
        const BudgetDesign& ret = budgetDesign(BudgetKind::Retirement);
        QCOMPARE(qs(cur.formName), QStringLiteral("frmPreRetireBudget"));
        QCOMPARE(qs(ret.formName), QStringLiteral("frmRetireBudget"));
        QCOMPARE(qs(cur.caption), QStringLiteral("Current Budget"));
        QCOMPARE(qs(ret.caption), QStringLiteral("Retirement Budget"));
        QStringList differ;
        for (int n = 1; n <= kBudgetBoxes; ++n) {
            const auto i = static_cast<std::size_t>(n);
            QVERIFY2(!cur.boxCaptions[i].empty() && !ret.boxCaptions[i].empty(),
                     qPrintable(QString::number(n)));
            if (cur.boxCaptions[i] != ret.boxCaptions[i]) differ << QString::number(n);
        }
        // This list is exact, so a caption changed on one sheet alone fails here until its box
        // number is added.
        QCOMPARE(differ, (QStringList{"1", "2", "3", "4", "12", "38"}));
        QCOMPARE(qs(cur.boxCaptions[12]), QStringLiteral("Fed./State Taxes"));
        QCOMPARE(qs(ret.boxCaptions[12]), QStringLiteral("Home Repairs"));
        QCOMPARE(qs(cur.boxCaptions[36]), QStringLiteral("Miscellaneous"));
    }

    // The rows as the surface receives them, for both sheets.
    void printoutLines_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstIncome");
        QTest::addColumn<QString>("box12");
        QTest::addColumn<QString>("last");
        QTest::newRow("current") << BudgetKind::Current
                                 << QString(29, QLatin1Char(' ')) + "MONTHLY BUDGET REPORT"
                                 << "Your Salary"
                                 << "Fed./State Taxes"
                                 << "TOTAL REMAINING";
        QTest::newRow("retirement")
            << BudgetKind::Retirement
            << QString(29, QLatin1Char(' ')) + "RETIREMENT MONTHLY BUDGET REPORT"
            << "Social Security"
            << "Home Repairs"
            << "WITHDRAWAL NEEDED";
    }
    void printoutLines() {
        QFETCH(BudgetKind, kind);
        QFETCH(QString, title);
        QFETCH(QString, firstIncome);
        QFETCH(QString, box12);
        QFETCH(QString, last);
        // One element more than there are boxes, so that a text is found under its box number;
        // element 0 stays unused.
        std::array<QString, kBudgetBoxes + 1> texts;
        for (int n = 1; n <= kBudgetBoxes; ++n)
            texts[static_cast<std::size_t>(n)] = QStringLiteral("v%1").arg(n);
        texts[5].clear(); // an empty box ends its row after the caption

        RecordingPrintSurface surface;
        printBudget(surface, kind, texts);
        const QStringList ops = surface.operations();
        // A row makes three operations: the caption, which keeps the line open, the move to column
        // 20, and the text, which ends the line. The offsets below count in these threes.
        auto row = [](const QString& caption, const QString& text) {
            return QStringList{"stay:" + caption, "col:20", "line:" + text};
        };
        // Lines 1 to 13 in full.
        QStringList head{"line:" + title, "line: ", "line:MONTHLY INCOME:", "empty"};
        head << row(firstIncome, "v1");
        QCOMPARE(ops.mid(0, 7), head);
        // Four operations come before the first row, so income box n starts at 4 + (n - 1) * 3:
        // box 5 at 16. After the seventh row, at 25, comes the blank line before the total.
        QCOMPARE(ops.mid(4 + 4 * 3, 3), row(qs(budgetDesign(kind).boxCaptions[5]), ""));
        QCOMPARE(ops.mid(4 + 7 * 3, 4), (QStringList{"empty"} + row("TOTAL INCOME", "v8")));
        QCOMPARE(ops.mid(29, 5), (QStringList{"empty", "empty", "line:MONTHLY EXPENSES:", "empty",
                                              "stay:Rent/Mortgage"}));
        // Rent/Mortgage, box 9, starts at 33, so expense box n starts at 33 + (n - 9) * 3: box 12
        // at 42 and box 36 at 114.
        QCOMPARE(ops.mid(33 + 3 * 3, 3), row(box12, "v12"));
        QCOMPARE(ops.mid(33 + 27 * 3, 3), row("Miscellaneous", "v36"));
        const QStringList tail = QStringList{"empty"} + row("TOTAL EXPENSES", "v37") +
                                 QStringList{"empty", "empty"} + row(last, "v38") +
                                 QStringList{"end"};
        // No length is given, so the comparison runs to the last operation and also shows that
        // nothing follows "end".
        QCOMPARE(ops.mid(33 + 28 * 3), tail);

        // On paper: one page of 50 lines, every caption left of column 20.
        const QList<QStringList> pages = surface.pages();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0].size(), 50);
        int rows = 0;
        for (const BudgetPrintLine& line : budgetPrintLines(kind)) {
            if (line.kind != BudgetPrintLine::Row) continue;
            ++rows;
            // At most 18 characters leave at least one blank between the caption and the text in
            // column 20.
            QVERIFY2(line.caption.size() < 19, line.caption.data());
        }
        QCOMPARE(rows, 7 + 1 + 28 + 1 + 1);
        // The caption is padded to 19 characters, which puts the text in the 20th. Index 49 is the
        // last of the 50 lines.
        QCOMPARE(pages[0][49], last.leftJustified(19) + "v38");
    }

    // Apply without a window: the result goes into the main screen's box and the matching
    // computation runs on the plan.
    void applyGivesTheResultToThePlan_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filled");   // the box Apply fills
        QTest::addColumn<QString>("computed"); // a box the computation writes
        QTest::newRow("current: deposit, then the projections")
            << int(BudgetKind::Current) << "txtDep"
            << "txtEndBal";
        QTest::newRow("retirement: buying power, then the deposit")
            << int(BudgetKind::Retirement) << "txtTrueWdr"
            << "txtDep";
    }
    void applyGivesTheResultToThePlan() {
        QFETCH(int, kind);
        QFETCH(QString, filled);
        QFETCH(QString, computed);
        PlanState ps;
        InitPlanState(ps);
        InMemoryScreen screen(ps);
        for (auto [b, text] : {std::pair{Box::txtBal, "10000"},
                               {Box::txtYrs, "20"},
                               {Box::txtInt, "11"},
                               {Box::txtInf, "3"},
                               {Box::txtRYrs, "25"},
                               {Box::txtRInt, "7"},
                               {Box::txtRTax, "30"}})
            screen.setText(b, text);
        // Starting from 52 makes the switch to 12 visible for the current budget, whose result is
        // a monthly figure.
        screen.select(Combo::comFreq, "52");
        // The data rows carry box names as text, so the matching Box is found by comparing names.
        auto boxNamed = [](const QString& name) {
            for (int i = 0; i < kBoxCount; ++i)
                if (qs(boxName(static_cast<Box>(i))) == name) return static_cast<Box>(i);
            return Box::txtBal;
        };
        BudgetApply(ps, screen, static_cast<BudgetKind>(kind), "450.00");
        QVERIFY2(ps.Prompt.empty(), ps.Prompt.c_str());
        // The deposit solver shows the buying power again as money.
        QVERIFY(qs(screen.text(boxNamed(filled))).endsWith(QStringLiteral("450.00")));
        QVERIFY(!screen.text(boxNamed(computed)).empty());
        if (kind == int(BudgetKind::Current))
            QCOMPARE(qs(screen.selectedText(Combo::comFreq)), QStringLiteral("12"));
    }
};

// No application object is created, so a test that needs widgets can't be added here; it belongs
// with the window tests.
QTEST_APPLESS_MAIN(BudgetSheetTest)
#include "BudgetSheetTest.moc"
