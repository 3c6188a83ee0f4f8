// SPDX-License-Identifier: GPL-3.0-or-later
// The chance window's charts in the window: resting the pointer on the fan chart's median or on
// a bar of the histogram shows its tooltip, and "Today's dollars" switches both charts.
#include "ChanceCommands.h"
#include "Format.h"
#include "WindowTest.h"
#include "WorkedPlan.h"
#include "frmChance.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLineSeries>
#include <QPushButton>
#include <QToolTip>

using namespace nestwise;
using namespace nestwise::test;

// Drives the real chance window from the main screen and checks what its two charts tell the user.
// Each test starts with a finished run of the worked plan, finds the chart views by object name,
// and then sends tooltip events to a view or ticks the checkbox. Expected tooltip figures are
// formatted from the points of the drawn series, so the tests compare tip with chart and hold no
// balances of their own. Tooltips are polled for, as they may appear or vanish a moment later.
class ChanceChartsWindowTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installChance(window.site()); }

    // Returns null if the window is not found or either run takes longer than 30 seconds, so
    // callers must check the pointer before using it.
    frmChance* runWorkedPlan() {
        test::enter(main->screen(), test::kWorkedPlanEntries);
        trigger("mnuChance");
        auto* w = main->findChild<frmChance*>(QStringLiteral("frmChance"));
        // The window runs the plan as it opens; that run ends before this one starts.
        if (!w || !QTest::qWaitFor([w] { return !w->running(); }, 30000)) return nullptr;
        // The histogram test expects its tip to end in "of 1,000)", so this count and that text
        // must change together.
        w->child<QLineEdit>("txtTrials")->setText(QStringLiteral("1,000"));
        w->child<QLineEdit>("txtSeed")->setText(QStringLiteral("12"));
        w->child<QPushButton>("cmdRun")->click();
        // A run that stops without figures must not pass for a finished one, hence both
        // conditions.
        const bool done = QTest::qWaitFor([w] { return !w->running() && w->hasResult(); }, 30000);
        return done ? w : nullptr;
    }

    // Rests the pointer at a place of the view's chart, as the pointer does before a tooltip.
    static void rest(QChartView* view, QPointF inChart) {
        // The point goes from chart to scene to viewport coordinates; the event carries it both in
        // the viewport's own terms and in global ones.
        QChart* chart = view->chart();
        const QPoint at = view->mapFromScene(chart->mapToScene(inChart));
        QHelpEvent e(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &e);
    }

    // Null if no series has the name, or if the one that has it is not a line.
    static QLineSeries* series(QChart* chart, const QString& name) {
        for (QAbstractSeries* s : chart->series())
            if (s->name() == name) return qobject_cast<QLineSeries*>(s);
        return nullptr;
    }

private Q_SLOTS:
    void restingOnTheChartsShowsTheirTooltips() {
        frmChance* w = runWorkedPlan();
        QVERIFY(w);
        auto* fan = w->child<QChartView>("chartFan");
        QLineSeries* median = series(fan->chart(), QStringLiteral("Median"));
        QVERIFY(median);
        // Point 30 is year 30, as the tip below confirms, so the line's first point is year 0.
        const QPointF year30 = fan->chart()->mapToPosition(median->at(30), median);
        // A pixel or two off the line must still count as resting on it.
        rest(fan, year30 + QPointF(1, 2));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Median, year 30: %1")
                                       .arg(qs(formatNumber(median->at(30).y(), kMoney))));
        rest(fan, QPointF(2, 2)); // the chart's corner, off every line
        QTRY_VERIFY(!QToolTip::isVisible());

        auto* histogram = w->child<QChartView>("chartHistogram");
        QAbstractSeries* bars = histogram->chart()->series().value(0);
        QVERIFY(bars);
        // Screen y grows downwards, so -2 moves from the base of the first bar to just inside it.
        rest(histogram, histogram->chart()->mapToPosition(QPointF(0, 0), bars) + QPointF(0, -2));
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("ran out: ")),
                 qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().endsWith(QStringLiteral(" of 1,000)")));
    }

    void todaysDollarsSwitchesBothCharts() {
        frmChance* w = runWorkedPlan();
        QVERIFY(w);
        auto* fan = w->child<QChartView>("chartFan");
        auto* histogram = w->child<QChartView>("chartHistogram");
        QCOMPARE(histogram->chart()->title(),
                 QStringLiteral("Balance left at the end, in future dollars"));
        const QString futureBars = histogram->accessibleDescription();
        const double futureEnd = series(fan->chart(), QStringLiteral("Median"))->at(20).y();

        w->child<QCheckBox>("chkToday")->setChecked(true);
        QCOMPARE(fan->chart()->title(), QStringLiteral("Balance in today's dollars"));
        QCOMPARE(histogram->chart()->title(),
                 QStringLiteral("Balance left at the end, in today's dollars"));
        QVERIFY(histogram->accessibleDescription().endsWith(QStringLiteral("in today's dollars.")));
        QVERIFY(histogram->accessibleDescription() != futureBars);
        // Rising prices make the same balance smaller in today's dollars.
        QVERIFY(series(fan->chart(), QStringLiteral("Median"))->at(20).y() < futureEnd);

        // The tips follow the chart now shown.
        QLineSeries* median = series(fan->chart(), QStringLiteral("Median"));
        // The median is looked up again after the switch, so position and expected text both come
        // from the points now drawn.
        rest(fan, fan->chart()->mapToPosition(median->at(20), median));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Median, year 20: %1")
                                       .arg(qs(formatNumber(median->at(20).y(), kMoney))));
    }
};

// Supplies main() with a QApplication; the .moc include below is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_MAIN(ChanceChartsWindowTest)
#include "ChanceChartsWindowTest.moc"
