// SPDX-License-Identifier: GPL-3.0-or-later
// Results that say when they are stale: dimmed with "Press F2 to update" while RecalcNeeded is
// "yes" after a change, normal again after a successful F2 or F3, texts never touched, and a
// tooltip of the box's own given back.
#include "StaleResults.h"
#include "WindowTest.h"
#include "WorkedPlan.h"

using namespace nestwise;
using namespace nestwise::test;

class StaleResultsTest : public WindowTest {
    Q_OBJECT

    void enterWorkedPlan() { enter(main->screen(), kWorkedPlanEntries); }
    void press(const char* action) {
        trigger(action);
        QCoreApplication::processEvents();
    }
    QStringList results() const {
        QStringList texts;
        for (Box b : kResultBoxes)
            texts << box(b)->text();
        return texts;
    }
    // Each result box dimmed, or each shown normally, with the tooltip that goes with it: shown
    // normally, a box's tooltip holds its whole figure.
    void expectLook(bool dimmed) {
        for (Box b : kResultBoxes) {
            const QLineEdit* e = box(b);
            const QColor text = e->palette().color(QPalette::Active, QPalette::Text);
            QVERIFY2((text == QColor(Qt::black)) != dimmed, qPrintable(e->objectName()));
            QCOMPARE(e->toolTip(), dimmed ? StaleResults::kToolTip : e->text());
        }
    }

private Q_SLOTS:
    void aChangeDimsTheResultsUntilTheNextF2() {
        enterWorkedPlan();
        press("FullScreen");
        expectLook(false);
        const QStringList computed = results();

        set(Box::txtInt, QStringLiteral("9"));
        QVERIFY(ps.RecalcNeeded);
        expectLook(true);
        QCOMPARE(results(), computed);

        // A failed F2 leaves them stale.
        set(Box::txtYrs, QStringLiteral("abc"));
        press("FullScreen");
        QCOMPARE(messages.shown().size(), 1);
        messages.clear();
        expectLook(true);

        set(Box::txtYrs, QStringLiteral("20"));
        press("FullScreen");
        expectLook(false);
        QVERIFY(results() != computed);
    }

    void F3ShowsThemNormallyAndTheTypedBuyingPowerIsNotDimmed() {
        enterWorkedPlan();
        press("FullScreen");
        box(Box::txtTrueWdr)->setFocus();
        box(Box::txtTrueWdr)->selectAll();
        QTest::keyClicks(box(Box::txtTrueWdr), QStringLiteral("700"));
        QVERIFY(ps.RecalcNeeded);
        QCOMPARE(box(Box::txtTrueWdr)->palette().color(QPalette::Active, QPalette::Text),
                 QColor(Qt::black));
        QCOMPARE(box(Box::txtEndBal)->toolTip(), StaleResults::kToolTip);
        press("ReqDepAmt");
        QVERIFY(!ps.RecalcNeeded);
        expectLook(false);
    }

    void aToolTipOfTheBoxsOwnIsGivenBack() {
        enterWorkedPlan();
        press("FullScreen");
        for (Box b : kResultBoxes)
            box(b)->setToolTip(box(b)->text());
        const QStringList figures = results();
        set(Box::txtDep, QStringLiteral("210"));
        expectLook(true);
        // The same figures come back: each box gets its own tooltip again.
        set(Box::txtDep, QStringLiteral("200"));
        press("FullScreen");
        for (int i = 0; i < static_cast<int>(kResultBoxes.size()); ++i)
            QCOMPARE(box(kResultBoxes[static_cast<std::size_t>(i)])->toolTip(), figures.at(i));
    }

    void emptyResultsAreNotMarked() {
        set(Box::txtBal, QStringLiteral("5"));
        QVERIFY(ps.RecalcNeeded);
        expectLook(false);
    }
};

QTEST_MAIN(StaleResultsTest)
#include "StaleResultsTest.moc"
