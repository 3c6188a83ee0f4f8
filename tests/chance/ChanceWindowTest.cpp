// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > Chance of Lasting… (F8): the window against the trials run directly on the
// same plan, always for the plan on the main screen as it stands, a run with no spread against
// the main screen, the answer and its accessible text, refusals and Cancel that keep the last
// result marked out of date, Enter, Copy values, Save values as (CSV and workbook), Print, the
// access letters and closing the window in the middle of a long run.
#include "Chance.h"
#include "ChanceCharts.h"
#include "ChanceCommands.h"
#include "Format.h"
#include "HistoryFile.h"
#include "PdfPrintSurface.h"
#include "WindowTest.h"
#include "WorkbookCheck.h"
#include "WorkedPlan.h"
#include "frmChance.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>

using namespace nestwise;
using namespace nestwise::test;

namespace {
// An amount as the window is expected to show it: 1580.23 becomes "$1,580.23".
QString money(double v) {
    return qs(formatNumber(v, kMoney));
}
// A made-up history file of stocks, bonds and inflation, 70 years from 1950: enough for the worked
// plan's 45 years from any of its first 26 starts.
QString writeMixFile(const QTemporaryDir& dir) {
    // The path is good only as long as the caller's QTemporaryDir lives, since that removes its
    // files when destroyed. An empty path means that the file could not be opened.
    const QString path = dir.filePath(QStringLiteral("mix.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("Year,Stocks,Bonds,Inflation\n");
    // Sines instead of random numbers give the same file on each run. Stocks stay between -7 and
    // 23, bonds between 1 and 7 and inflation between 2 and 4; the first row is
    // 1950,8.00,7.00,3.00.
    for (int i = 0; i < 70; ++i)
        file.write(QStringLiteral("%1,%2,%3,%4\n")
                       .arg(1950 + i)
                       .arg(8 + 15 * std::sin(i * 1.3), 0, 'f', 2)
                       .arg(4 + 3 * std::cos(i * 0.7), 0, 'f', 2)
                       .arg(3 + std::sin(i * 0.4), 0, 'f', 2)
                       .toLatin1());
    // The QFile closes as it goes out of scope, so the rows are written out before the caller
    // hands the path to the window.
    return path;
}

// Gives the text a screen reader would get for the widget. Without an accessible interface it is
// empty, so a comparison fails instead of crashing.
QString accessibleText(QWidget* w, QAccessible::Text which) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(which) : QString();
}
} // namespace

// Drives the real window through its named child widgets and compares what it shows with the
// trials run directly in the test. The usual path is enterWorkedPlan(), open(), which waits for
// the first answer, then entries by type(), a press of Run and a wait. Messages and file dialogs
// are answered by the messages and dialogs members, so an answer for a dialog must be set before
// the click that opens it. The worked plan saves for 20 years and withdraws for 25, which is where
// the row counts come from.
class ChanceWindowTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installChance(window.site()); }

    void enterWorkedPlan() { test::enter(main->screen(), test::kWorkedPlanEntries); }

    // Opens the window, which runs at once, and waits for that first answer.
    frmChance* open() {
        // The window is looked up by its object name, so one still being closed could be found in
        // place of the new one. Null comes back when there is no window or when its run takes
        // longer than 30 seconds; callers check for it.
        trigger("mnuChance");
        auto* w = main->findChild<frmChance*>(QStringLiteral("frmChance"));
        if (w && !QTest::qWaitFor([w] { return !w->running(); }, 30000)) return nullptr;
        return w;
    }

    // Replaces the whole text in one step, with no key presses, so Qt emits textChanged but not
    // textEdited.
    static void type(frmChance* w, const char* box, const QString& text) {
        w->child<QLineEdit>(box)->setText(text);
    }
    static QString text(frmChance* w, const char* label) { return w->child<QLabel>(label)->text(); }

    // The last result counts as a result, so this is true at once when no new run has started, for
    // instance after a refusal. Call it after a press of Run that is expected to start one, and
    // check the text or the messages too.
    static bool waitForRun(frmChance* w) {
        return QTest::qWaitFor([w] { return !w->running() && w->hasResult(); }, 30000);
    }
    // Runs with the given trials and seed, and waits for the result.
    static bool runTrials(frmChance* w, const QString& trials, const QString& seed) {
        // Only trials and seed are set; every other entry stays as the test left it, so the
        // options of a direct run must match those as well.
        type(w, "txtTrials", trials);
        type(w, "txtSeed", seed);
        w->child<QPushButton>("cmdRun")->click();
        return waitForRun(w);
    }

    // Types the entry into its box and presses Run: the entry is refused with its message, the
    // focus back in the box, and the last answer stays, marked as out of date for the refusal.
    void expectRefused(frmChance* w, const QString& name, const QString& entry,
                       const QString& message) {
        // Read before the entry is changed, to prove below that the refusal left it alone.
        const QString answer = text(w, "lblAnswer");
        // Kept in a variable because constData() points into it and is used again after the click.
        const QByteArray n = name.toLatin1();
        type(w, n.constData(), entry);
        w->child<QPushButton>("cmdRun")->click();
        // The whole list is compared, so no message may be waiting from before, and the caller
        // clears this one. A failed check returns only from this function; a caller that goes on
        // must ask QTest::currentTestFailed().
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(w->focusWidget(), w->child<QLineEdit>(n.constData()));
        QVERIFY(!w->running());
        QCOMPARE(w->stale(), frmChance::Stale::Refused);
        QCOMPARE(text(w, "lblAnswer"), answer);
    }

    // Rows are plan years counted from 0. Column 0 is the period and columns 1 to 5 the
    // percentiles, with the median in column 3. The cell must exist, as item() gives null for one
    // that does not.
    QString cell(frmChance* w, int row, int column) {
        return w->child<QTableWidget>("tblPercentiles")->item(row, column)->text();
    }

    // The trials of the plan on the main screen as it stands, run directly.
    chance::ChanceResult direct(int trials, std::uint64_t seed) {
        // Everything but trials and seed keeps its default, so this matches the window only while
        // its other entries are untouched. It reads the results in ps, so it is called after the
        // window has run for the plan on the screen.
        chance::ChanceOptions o;
        o.trials = trials;
        o.seed = seed;
        return chance::RunChance(chance::PlanFromResults(ps, main->screen()), o);
    }

private Q_SLOTS:
    void opensWithTheAnswerOfTheFixedSeed() {
        enterWorkedPlan();
        // Nothing is computed by the test itself between the entries and this call.
        frmChance* w = open();
        QVERIFY(w);
        QVERIFY(w->hasResult());
        QCOMPARE(w->child<QLineEdit>("txtWithdrawal")->text(), QStringLiteral("1580.23"));
        QCOMPARE(w->child<QLineEdit>("txtSeed")->text(), QStringLiteral("1"));
        // The boxes open with seed 1, and the answer must be that of 10,000 trials. The same seed
        // and plan give the same trials, so the figures can be compared exactly.
        const chance::ChanceResult r = direct(10000, 1);
        // The answer shows a whole percentage, unlike the one decimal of the CSV.
        const int percent = static_cast<int>(std::lround(r.chancePercent()));
        QCOMPARE(text(w, "lblAnswer"),
                 QStringLiteral("%1 % chance that the money lasts all 25 years").arg(percent));
        // The answer comes first, in large type.
        QVERIFY(w->child<QLabel>("lblAnswer")->font().pointSizeF() >
                1.5 * w->child<QLabel>("lblChance")->font().pointSizeF());
        // Both positions are mapped to the window, since y() alone counts from each widget's own
        // parent.
        QVERIFY(w->child<QLabel>("lblAnswer")->mapTo(w, QPoint()).y() <
                w->child<QLineEdit>("txtTrials")->mapTo(w, QPoint()).y());
        const QString chance = QStringLiteral("Chance that the money lasts: %1 % (%2 of 10,000 "
                                              "trials)")
                                   .arg(percent)
                                   .arg(qs(formatNumber(r.lasted, "###,##0")));
        QCOMPARE(text(w, "lblChance"), chance);
        QVERIFY(text(w, "lblMeaning").contains(QStringLiteral("about half the trials fall short")));
        // The sustainable figures are in the order 50, 75, 90 and 95 %, so index 2 is the one for
        // 90 %.
        QVERIFY(text(w, "lblMeaning")
                    .contains(QStringLiteral("A withdrawal of %1 a month lasts in 90 % of trials.")
                                  .arg(money(r.sustainable[2]))));
        for (int i = 0; i < 4; ++i)
            QVERIFY(text(w, "lblSustainable").contains(money(r.sustainable[i])));
        // The withdrawal that lasts in every trial is shown too.
        QVERIFY(text(w, "lblSustainable")
                    .contains(QStringLiteral("in every trial: ") + money(r.worst)));
        // The year counts from the start of the plan. With 20 years of saving, plan year 33 would
        // be retirement year 13, and a median of 20 or less would not fall in retirement at all.
        const int median = chance::MedianRunOutYear(r);
        QVERIFY(median > 20);
        QVERIFY(text(w, "lblRanOut")
                    .contains(QStringLiteral("in retirement year %1 (year %2 of the plan)")
                                  .arg(median - 20)
                                  .arg(median)));

        // A screen reader gets the live text of each line, and the window as a window.
        QCOMPARE(accessibleText(w->child<QLabel>("lblChance"), QAccessible::Name), chance);
        QVERIFY(accessibleText(w->child<QLabel>("lblSustainable"), QAccessible::Description)
                    .contains(money(r.sustainable[2])));
        // The role is asked of the window itself, not of a label in it.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);

        QTableWidget* table = w->child<QTableWidget>("tblPercentiles");
        // Year 0 and the 45 years of the plan make 46 rows, so row 45 is the end of the last one.
        QCOMPARE(table->rowCount(), 46);
        QCOMPARE(cell(w, 45, 3), money(r.bands[45].future[2]));
        QVERIFY(w->child<QWidget>("chartFan")
                    ->accessibleDescription()
                    .contains(QStringLiteral("years 0 to 45")));

        // The same plan gives the same answer when the window opens again; New seed draws
        // another.
        w->close();
        // Closing deletes the window later, from the event loop. Without this wait open() could
        // find the old window by its name.
        QTRY_VERIFY(!main->findChild<frmChance*>(QStringLiteral("frmChance")));
        w = open();
        QVERIFY(w);
        QCOMPARE(text(w, "lblChance"), chance);
        // The run at the second opening has to be finished first, so that the answer compared
        // above is a complete one.
        w->child<QPushButton>("cmdNewSeed")->click();
        QVERIFY(w->child<QLineEdit>("txtSeed")->text() != QStringLiteral("1"));
        QVERIFY(messages.texts().isEmpty());
    }

    void noSpreadIsThePlanAndItsOwnWithdrawalLasts() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // With all three spreads at 0 each trial follows the plan itself, so every percentile is
        // the same figure and 100 trials, the fewest allowed, are enough.
        for (const char* name : {"txtSdSaving", "txtSdRetirement", "txtSdInflation"})
            type(w, name, QStringLiteral("0"));
        QVERIFY(runTrials(w, QStringLiteral("100"), QStringLiteral("1")));
        QCOMPARE(text(w, "lblAnswer"),
                 QStringLiteral("100 % chance that the money lasts all 25 years"));
        QCOMPARE(text(w, "lblChance"),
                 QStringLiteral("Chance that the money lasts: 100 % (100 of 100 trials)"));
        // The tested withdrawal's buying power is the main screen's own figure.
        QVERIFY(text(w, "lblTested")
                    .contains(QStringLiteral("%1 a month in the first retirement")
                                  .arg(box(Box::txtVarWdr)->text())));
        QVERIFY(text(w, "lblTested").contains(box(Box::txtTrueWdr)->text()));
        // The table follows Today's dollars; the year heads its rows.
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(cell(w, 20, c), box(Box::txtEndBal)->text());
        // The table changes with the box alone; no new run is made before it is read again.
        w->child<QCheckBox>("chkToday")->setChecked(true);
        QTableWidget* table = w->child<QTableWidget>("tblPercentiles");
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(cell(w, 20, c), box(Box::txtTrueWorth)->text());
        // The heading names the dollars shown, so it changes along with the figures.
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Median today"));
        QCOMPARE(table->verticalHeaderItem(20)->text(), QStringLiteral("20"));
        QVERIFY(!table->verticalHeader()->isHidden());
        QCOMPARE(w->child<QLabel>("lblYearHeading")->text(), QStringLiteral("Year"));
        // The fixed withdrawal is the plan's own when chosen, and lasts too.
        w->child<QComboBox>("cboSpendingRule")->setCurrentIndex(1);
        // Changing the rule puts the plan's withdrawal for that rule into the box at once: 1580.23
        // when it grows with inflation, 2075.98 when it stays fixed.
        QCOMPARE(w->child<QLineEdit>("txtWithdrawal")->text(), QStringLiteral("2075.98"));
        // The new rule takes effect in the answer only with a run.
        w->child<QPushButton>("cmdRun")->click();
        QVERIFY(waitForRun(w));
        QVERIFY(text(w, "lblAnswer").startsWith(QStringLiteral("100 % chance")));
        QVERIFY(text(w, "lblTested").contains(QStringLiteral("$2,075.98")));
    }

    // Both rows must end with the same answer: one computes the main screen before Run, the other
    // leaves that to Run.
    void answersForThePlanOnScreen_data() {
        QTest::addColumn<bool>("pressF2");
        QTest::newRow("after F2") << true;
        QTest::newRow("Run computes first") << false;
    }
    void answersForThePlanOnScreen() {
        QFETCH(bool, pressF2);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // Checked before the edit, so that the change of state below can only come from the edit.
        QCOMPARE(w->stale(), frmChance::Stale::No);
        QVERIFY(w->child<QLabel>("lblStale")->isHidden());
        set(Box::txtRYrs, QStringLiteral("30"));
        // The old answer stays, said to be out of date.
        QCOMPARE(w->stale(), frmChance::Stale::PlanChanged);
        QVERIFY(!w->child<QLabel>("lblStale")->isHidden());
        QVERIFY(text(w, "lblStale")
                    .contains(QStringLiteral("the plan on the main screen has "
                                             "changed")));
        // The answer still speaks of 25 years although the screen now says 30, which is why the
        // line about its age is needed.
        QVERIFY(text(w, "lblAnswer").contains(QStringLiteral("all 25 years")));
        if (pressF2) {
            // Computes the main screen's results, the step the first row is named after.
            trigger("FullScreen");
            // The withdrawal box follows the plan's own withdrawal.
            QTRY_COMPARE(
                w->child<QLineEdit>("txtWithdrawal")->text(),
                box(Box::txtVarWdr)->text().remove(QLatin1Char('$')).remove(QLatin1Char(',')));
            // Computing the plan refreshes the withdrawal box but runs no trials, so the answer is
            // still that of the old plan.
            QCOMPARE(w->stale(), frmChance::Stale::PlanChanged);
        }
        w->child<QPushButton>("cmdRun")->click();
        QVERIFY(waitForRun(w));
        QCOMPARE(w->stale(), frmChance::Stale::No);
        QVERIFY(w->child<QLabel>("lblStale")->isHidden());
        QVERIFY(text(w, "lblAnswer").endsWith(QStringLiteral("all 30 years")));
        // 20 years of saving, 30 of retirement and year 0 make 51 rows.
        QCOMPARE(w->child<QTableWidget>("tblPercentiles")->rowCount(), 51);
        QVERIFY(text(w, "lblTested").contains(box(Box::txtVarWdr)->text()));
        // Reads ps after the run. In the row without F2 this also shows that Run itself brought
        // the results up to date.
        const chance::ChanceResult r = direct(10000, 1);
        QCOMPARE(cell(w, 50, 3), money(r.bands[50].future[2]));
        QVERIFY(messages.texts().isEmpty());
    }

    void aWithdrawalTypedStaysAndAFailedProjectionStops() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // Typed by hand and different from the plan's own amount, so it must survive the
        // recomputation below. The dollar sign and the comma are accepted.
        type(w, "txtWithdrawal", QStringLiteral("$1,200"));
        set(Box::txtRYrs, QStringLiteral("30"));
        trigger("FullScreen");
        // Lets any waiting update of the box arrive first; compared too early, the text could look
        // kept and be replaced a moment later.
        QCoreApplication::processEvents();
        QCOMPARE(w->child<QLineEdit>("txtWithdrawal")->text(), QStringLiteral("$1,200"));
        w->child<QPushButton>("cmdRun")->click();
        QVERIFY(waitForRun(w));
        QVERIFY(text(w, "lblTested").contains(QStringLiteral("Withdrawal tested: $1,200.00")));
        // The meaning may speak of the plan's own withdrawal only while that is the one tested.
        QVERIFY(!text(w, "lblMeaning").contains(QStringLiteral("plan's own")));

        // A projection that fails shows its message and runs nothing; the answer stays.
        const QString before = text(w, "lblAnswer");
        set(Box::txtRYrs, QStringLiteral("many"));
        // Run computes the main screen first. "many" is no number of years, so it stops there with
        // one message and starts no trials.
        w->child<QPushButton>("cmdRun")->click();
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(!w->running());
        QCOMPARE(text(w, "lblAnswer"), before);
        // The answer must be marked as out of date, for whichever reason.
        QVERIFY(w->stale() != frmChance::Stale::No);
        messages.clear();
    }

    // Each row names a box, an entry and the message it must meet. The limits are tried just
    // outside: 99 and 1,000,001 trials, -1 and 51 points. A comma is refused in "1,5", though the
    // trials may be typed as "1,000,000". The largest seed is that of a 64-bit unsigned number.
    void refusesABadEntryAndKeepsTheLastResult_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString trials =
            QStringLiteral("The number of trials must be a whole number from 100 to 1,000,000.");
        const QString spread =
            QStringLiteral("The ups and downs must be a number of percentage points from 0 to 50.");
        const QString withdrawal =
            QStringLiteral("The monthly withdrawal must be an amount of 0 or more.");
        QTest::newRow("too few trials") << "txtTrials"
                                        << "99" << trials;
        QTest::newRow("too many trials") << "txtTrials"
                                         << "1000001" << trials;
        QTest::newRow("trials not a number") << "txtTrials"
                                             << "many" << trials;
        QTest::newRow("spread below 0") << "txtSdSaving"
                                        << "-1" << spread;
        QTest::newRow("spread above 50") << "txtSdRetirement"
                                         << "51" << spread;
        QTest::newRow("spread not a number") << "txtSdInflation"
                                             << "1,5" << spread;
        QTest::newRow("withdrawal not an amount") << "txtWithdrawal"
                                                  << "lots" << withdrawal;
        QTest::newRow("withdrawal below 0") << "txtWithdrawal"
                                            << "-5" << withdrawal;
        QTest::newRow("withdrawal empty") << "txtWithdrawal"
                                          << "" << withdrawal;
        QTest::newRow("seed not a whole number")
            << "txtSeed"
            << "1.5"
            << "The seed must be a whole number from 0 to 18446744073709551615.";
    }
    void refusesABadEntryAndKeepsTheLastResult() {
        QFETCH(QString, name);
        // This local hides the text() helper for the rest of the slot, so the widgets are read
        // directly below.
        QFETCH(QString, text);
        QFETCH(QString, message);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        expectRefused(w, name, text, message);
        // A failed check in expectRefused() ends only that function, so the slot has to stop by
        // itself.
        if (QTest::currentTestFailed()) return;
        QVERIFY(w->hasResult());
        // The table of the first run is still whole: 46 rows for years 0 to 45.
        QCOMPARE(w->child<QTableWidget>("tblPercentiles")->rowCount(), 46);
        QVERIFY(!w->child<QLabel>("lblStale")->isHidden());
        messages.clear();
    }

    void aBadHistoryFileNamesItsLine() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rates.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1950,7,3\n1951,7,three\n");
        file.close();
        w->child<QComboBox>("cboSource")->setCurrentIndex(1);
        // Every starting year is one trial each: Trials and Seed do nothing there.
        for (const char* name : {"txtTrials", "txtSeed", "cmdNewSeed"})
            QVERIFY(!w->child<QWidget>(name)->isEnabled());
        // The second way draws years at random, which needs a number of trials and a seed again.
        w->child<QComboBox>("cboHistoryWay")->setCurrentIndex(1);
        for (const char* name : {"txtTrials", "txtSeed", "cmdNewSeed"})
            QVERIFY(w->child<QWidget>(name)->isEnabled());
        // Back to every starting year before the file is chosen and run.
        w->child<QComboBox>("cboHistoryWay")->setCurrentIndex(0);
        // Set before the click, because the click itself opens the dialog and expects its answer.
        dialogs.nextOpenReturns(path);
        w->child<QPushButton>("cmdHistoryFile")->click();
        QCOMPARE(w->child<QLineEdit>("txtHistoryFile")->text(), path);
        // Choosing the file raised no message; the bad line is reported when Run is pressed, and
        // the message list holds that one text.
        w->child<QPushButton>("cmdRun")->click();
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("The history file \"%1\", line 2: \"three\" is not a "
                                            "number.")
                                 .arg(path)});
        QVERIFY(w->hasResult());
        QCOMPARE(w->stale(), frmChance::Stale::Refused);
        messages.clear();
    }

    void cancelKeepsTheLastResult() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        const QString answer = text(w, "lblAnswer");
        // The most trials allowed, so that the run is still going when Cancel is pressed.
        type(w, "txtTrials", QStringLiteral("1,000,000"));
        w->child<QPushButton>("cmdRun")->click();
        QVERIFY(w->running());
        // Run is closed while a run is going, so a second one cannot be started over it.
        QVERIFY(!w->child<QPushButton>("cmdRun")->isEnabled());
        w->child<QPushButton>("cmdCancel")->click();
        // Cancel only asks the run to stop, so the end has to be waited for.
        QVERIFY(QTest::qWaitFor([w] { return !w->running(); }, 30000));
        QVERIFY(w->hasResult());
        // Cancelled is a reason of its own, apart from a refused entry and a changed plan, and the
        // line on screen names it.
        QCOMPARE(w->stale(), frmChance::Stale::Cancelled);
        QCOMPARE(text(w, "lblAnswer"), answer);
        QVERIFY(text(w, "lblStale").contains(QStringLiteral("cancelled")));
        // The mark on screen is a separate line, so the description of the answer must carry the
        // same warning for a screen reader.
        QVERIFY(accessibleText(w->child<QLabel>("lblAnswer"), QAccessible::Description)
                    .contains(QStringLiteral("Out of date")));
        QCOMPARE(w->child<QTableWidget>("tblPercentiles")->rowCount(), 46);
        // The bar goes back to the start, and Run and Copy values are open again, since the old
        // result is still there to copy.
        QCOMPARE(w->child<QProgressBar>("barProgress")->value(), 0);
        QVERIFY(w->child<QPushButton>("cmdRun")->isEnabled());
        QVERIFY(w->child<QPushButton>("cmdCopyValues")->isEnabled());
    }

    void closingDuringALongRunEndsItAtOnce() {
        enterWorkedPlan();
        // A QPointer turns null when the window is destroyed; a plain pointer would dangle and
        // could not be asked.
        QPointer<frmChance> w = open();
        QVERIFY(w);
        const QString answer = text(w, "lblAnswer");
        type(w, "txtTrials", QStringLiteral("1,000,000"));
        w->child<QPushButton>("cmdRun")->click();
        QVERIFY(w->running());
        // Time for the worker to get well into its trials, so that the close meets a run in full
        // work.
        QTest::qWait(150);
        // Started before close(), because a close() that blocked until the trials ended would not
        // count against the limit of the wait below.
        QElapsedTimer clock;
        clock.start();
        w->close();
        QVERIFY(QTest::qWaitFor([&w] { return w.isNull(); }, 1000));
        QVERIFY(clock.elapsed() < 1000);
        // Whatever the worker had queued is dropped with the window; the program goes on.
        QTest::qWait(200);
        // Opening it again proves that the program can still run trials, and the fixed seed gives
        // the same answer as before.
        frmChance* again = open();
        QVERIFY(again);
        QCOMPARE(text(again, "lblAnswer"), answer);
    }

    // One row for each box, so a failure names the box in which Enter did nothing.
    void enterRunsFromAnyBox_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"txtTrials", "txtSdSaving", "txtSdInflation", "txtWithdrawal",
                                 "txtSeed", "txtSpendingFloor", "txtIncome"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void enterRunsFromAnyBox() {
        QFETCH(QString, name);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // Enter in a line edit reaches the dialog's default button, which is what makes this work
        // from every box.
        QVERIFY(w->child<QPushButton>("cmdRun")->isDefault());
        // Another number than the first run's 10,000, so that "of 300" in the text can only come
        // from the new run.
        type(w, "txtTrials", QStringLiteral("300"));
        auto* box = w->child<QLineEdit>(name.toLatin1().constData());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        // Waits for the text and not with waitForRun(), which the first result would satisfy at
        // once.
        QVERIFY(QTest::qWaitFor(
            [w] {
                return !w->running() && text(w, "lblChance").contains(QStringLiteral("of 300"));
            },
            30000));
    }

    void eachAccessLetterBelongsToOneControl() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // Collects, for each letter, the names of the controls that claim it. Two owners make Qt
        // move between them instead of pressing one.
        QHash<QChar, QStringList> owners;
        const QRegularExpression letter(QStringLiteral("&([^&])"));
        auto note = [&](const QString& text, const QString& owner) {
            const auto m = letter.match(text);
            // Lower case, because Alt+T and Alt+t are the same key.
            if (m.hasMatch()) owners[m.captured(1).at(0).toLower()] << owner;
        };
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            note(b->text(), b->objectName());
        // A letter in a label works for its buddy, so the label counts under the buddy's name, and
        // one without a buddy is left out.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy()) note(l->text(), l->buddy()->objectName());
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1,
                     qPrintable(QStringLiteral("Alt+%1: %2")
                                    .arg(it.key(), it.value().join(QStringLiteral(", ")))));
        // These two checks keep the loop above from passing on an empty or partial collection:
        // Cancel must have a letter, and T must come from the label of the trials.
        QVERIFY(letter.match(w->child<QPushButton>("cmdCancel")->text()).hasMatch());
        QCOMPARE(owners.value(QLatin1Char('t')), QStringList{QStringLiteral("txtTrials")});
    }

    void eachEntryIsOpenOnlyWhereItApplies() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // Asks the widget's real state, which is also off when a parent is disabled.
        auto enabled = [w](const char* name) { return w->child<QWidget>(name)->isEnabled(); };
        // Every new entry starts at the value that gives the figures of the plain rule.
        QCOMPARE(w->child<QComboBox>("cboSpendingRule")->currentText(),
                 QStringLiteral("Grows with inflation"));
        // Only the first pair spells out its type; the braced ones after it take the same. With no
        // income and 100 % stocks these entries change nothing in the plain rule.
        for (auto [name, text] : {std::pair{"txtGuardrailBand", "20"},
                                  {"txtGuardrailStep", "10"},
                                  {"txtSpendingFloor", "80"},
                                  {"txtIncome", "0"},
                                  {"txtIncomeFrom", "1"},
                                  {"txtStocksSaving", "100"},
                                  {"txtStocksRetirement", "100"}})
            QCOMPARE(w->child<QLineEdit>(name)->text(), QString::fromLatin1(text));
        QVERIFY(w->child<QCheckBox>("chkIncomeLinked")->isChecked());

        // The band and the step belong to guardrails alone.
        auto* rule = w->child<QComboBox>("cboSpendingRule");
        // The indexes are the rules in the order of the list: grows with inflation, fixed,
        // guardrails. The spending floor is open under all three.
        for (int index : {0, 1, 2}) {
            rule->setCurrentIndex(index);
            QCOMPARE(enabled("txtGuardrailBand"), index == 2);
            QCOMPARE(enabled("txtGuardrailStep"), index == 2);
            QVERIFY(enabled("txtSpendingFloor"));
        }
        // The income's start and kind open with an income; a text that is no amount keeps them
        // open, for its refusal to be met.
        for (auto [text, open] : {std::pair{"0", false},
                                  {"", false},
                                  {"$1,200", true},
                                  {"lots", true},
                                  {"0.00", false}}) {
            // An empty box and "0.00" both count as no income, so the amount decides and not the
            // text. "lots" keeps the fields open although Run will refuse it.
            type(w, "txtIncome", QString::fromLatin1(text));
            QCOMPARE(enabled("txtIncomeFrom"), open);
            QCOMPARE(enabled("chkIncomeLinked"), open);
        }
        // The mix needs a file of stocks and bonds.
        QVERIFY(!enabled("txtStocksSaving"));
        QTemporaryDir dir;
        const QString three = dir.filePath(QStringLiteral("three.csv"));
        QFile file(three);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Year, return and inflation only, so there are no separate stocks and bonds to mix.
        file.write("1950,7,3\n1951,-4,2\n");
        file.close();
        w->child<QComboBox>("cboSource")->setCurrentIndex(1);
        dialogs.nextOpenReturns(three);
        w->child<QPushButton>("cmdHistoryFile")->click();
        // Still closed with a history file chosen: the mix depends on what the file holds, not on
        // there being one.
        QVERIFY(!enabled("txtStocksSaving"));
        dialogs.nextOpenReturns(writeMixFile(dir));
        w->child<QPushButton>("cmdHistoryFile")->click();
        QVERIFY(enabled("txtStocksSaving"));
        QVERIFY(enabled("txtStocksRetirement"));
        // The chosen file is kept here, yet the mix closes, because simulated years do not come
        // from it.
        w->child<QComboBox>("cboSource")->setCurrentIndex(0);
        QVERIFY(!enabled("txtStocksSaving"));
        QVERIFY(!enabled("txtStocksRetirement"));
        QVERIFY(messages.texts().isEmpty());
    }

    // The setup column says what must be chosen first, since some of these boxes are closed until
    // then. An empty setup is for boxes that are open from the start.
    void refusesABadSpendingEntry_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Band and step leave out both ends, so the rows try 0 and 100 themselves. The floor and
        // the share of stocks allow both ends, so their rows go past them.
        const QString band =
            QStringLiteral("The guardrail band must be a percentage above 0 and below 100.");
        const QString step =
            QStringLiteral("The guardrail step must be a percentage above 0 and below 100.");
        const QString stocks =
            QStringLiteral("The share of stocks must be a percentage from 0 to 100.");
        QTest::newRow("band of 0") << "guardrails"
                                   << "txtGuardrailBand"
                                   << "0" << band;
        QTest::newRow("step of 100") << "guardrails"
                                     << "txtGuardrailStep"
                                     << "100" << step;
        QTest::newRow("floor above 100")
            << ""
            << "txtSpendingFloor"
            << "120" << QStringLiteral("The spending floor must be a percentage from 0 to 100.");
        QTest::newRow("income not an amount")
            << ""
            << "txtIncome"
            << "a pension"
            << QStringLiteral("The other monthly income must be an amount of 0 or more.");
        // The worked plan has 25 retirement years, so 26 is the first year that is too late.
        QTest::newRow("income after retirement")
            << "income"
            << "txtIncomeFrom"
            << "26"
            << QStringLiteral("The first year of the other income must be a retirement year from "
                              "1 to 25.");
        QTest::newRow("stocks while saving") << "mix"
                                             << "txtStocksSaving"
                                             << "101" << stocks;
        QTest::newRow("stocks in retirement") << "mix"
                                              << "txtStocksRetirement"
                                              << "-5" << stocks;
    }
    void refusesABadSpendingEntry() {
        QFETCH(QString, setup);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, message);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // Declared outside the branch, because its file must still exist when Run is pressed.
        QTemporaryDir dir;
        if (setup == QLatin1String("guardrails"))
            w->child<QComboBox>("cboSpendingRule")->setCurrentIndex(2);
        // Any amount above 0 opens the box for the first year.
        if (setup == QLatin1String("income")) type(w, "txtIncome", QStringLiteral("500"));
        if (setup == QLatin1String("mix")) {
            w->child<QComboBox>("cboSource")->setCurrentIndex(1);
            // Drawn years are chosen here, in the same way as in the full run below.
            w->child<QComboBox>("cboHistoryWay")->setCurrentIndex(1);
            dialogs.nextOpenReturns(writeMixFile(dir));
            w->child<QPushButton>("cmdHistoryFile")->click();
        }
        expectRefused(w, name, text, message);
        messages.clear();
    }

    // Sets nearly every entry away from its default, then builds the same options by hand and
    // compares. An entry that the window dropped or scaled wrongly would change the figures. A new
    // option belongs in both halves.
    void aRealRetirementAnswersAsItsTrialsDo() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = writeMixFile(dir);
        w->child<QComboBox>("cboSource")->setCurrentIndex(1);
        w->child<QComboBox>("cboHistoryWay")->setCurrentIndex(1);
        dialogs.nextOpenReturns(path);
        w->child<QPushButton>("cmdHistoryFile")->click();
        type(w, "txtStocksSaving", QStringLiteral("60"));
        // The percent sign may be typed; the value is the same 40.
        type(w, "txtStocksRetirement", QStringLiteral("40 %"));
        w->child<QComboBox>("cboSpendingRule")->setCurrentIndex(2);
        type(w, "txtGuardrailBand", QStringLiteral("25"));
        type(w, "txtGuardrailStep", QStringLiteral("5"));
        type(w, "txtSpendingFloor", QStringLiteral("90"));
        type(w, "txtIncome", QStringLiteral("$800"));
        type(w, "txtIncomeFrom", QStringLiteral("5"));
        w->child<QCheckBox>("chkIncomeLinked")->setChecked(false);
        QVERIFY(runTrials(w, QStringLiteral("400"), QStringLiteral("5")));
        QVERIFY(messages.texts().isEmpty());

        // Read again with the program's own reader, so both runs work on the same numbers. The
        // options point to this history, which must live until RunChance returns.
        const chance::History history = chance::readHistoryFile(path);
        QVERIFY(history.ok() && history.fourColumns);
        chance::ChanceOptions o;
        o.trials = 400;
        o.seed = 5;
        o.source = chance::Source::Bootstrap;
        o.history = &history;
        // Boxes hold percentages and the options fractions, so 60 becomes 0.60 here and likewise
        // for the band, the step and the floor.
        o.stocksSaving = 0.60;
        o.stocksRetirement = 0.40;
        o.rule = chance::SpendingRule::Guardrails;
        o.guardrailBand = 0.25;
        o.guardrailStep = 0.05;
        o.spendingFloor = 0.90;
        o.income = 800;
        o.incomeFrom = 5;
        // The option has the opposite sense of the check box: unchecked on screen is fixed here.
        o.incomeFixed = true;
        const chance::ChanceResult r =
            chance::RunChance(chance::PlanFromResults(ps, main->screen()), o);
        // The percentage comes from wholePercent() and the count from the result, so a wrong
        // rounding and a wrong count both show.
        QCOMPARE(text(w, "lblChance"), QStringLiteral("Chance that the money lasts: %1 % (%2 of "
                                                      "400 trials)")
                                           .arg(wholePercent(r))
                                           .arg(r.lasted));
        // The sustainable figures are the spending that lasts, the income included.
        QVERIFY(text(w, "lblSustainable")
                    .startsWith(QStringLiteral("Sustainable spending, the other income included")));
        for (int i = 0; i < 4; ++i)
            QVERIFY(text(w, "lblSustainable").contains(money(r.sustainable[i])));
        QVERIFY(text(w, "lblMeaning")
                    .endsWith(QStringLiteral("Spending of %1 a month, the other income included, "
                                             "lasts in 90 % of trials.")
                                  .arg(money(r.sustainable[2]))));
        // That sentence belongs to the plan's own withdrawal under the plain rule; the first test
        // expects it there.
        QVERIFY(!text(w, "lblMeaning").contains(QStringLiteral("about half")));
        QVERIFY(text(w, "lblTested")
                    .contains(QStringLiteral("the income of $800.00 a month (in the dollars of its "
                                             "first year, never growing) "
                                             "from retirement year 5")));
        QVERIFY(text(w, "lblTested").contains(QStringLiteral("cut or raised by 5 %")));
        // Counts trials, not years: one that falls below the floor in several years is one of the
        // 400.
        QCOMPARE(text(w, "lblFloor"),
                 QStringLiteral("Chance that the monthly spending falls below 90 % of the first "
                                "year's in some retirement year: %1 % (%2 of 400 trials)")
                     .arg(wholePercent(r.belowFloor, r.trials))
                     .arg(r.belowFloor));
        // The spending by retirement year, in today's dollars.
        auto* spending = w->child<QTableWidget>("tblSpending");
        // One row for each retirement year, so row 4 is retirement year 5 and, after 20 years of
        // saving, plan year 25. Column 0 takes that plan year, which moves the five percentiles to
        // columns 1 to 5.
        QCOMPARE(spending->rowCount(), 25);
        QCOMPARE(spending->verticalHeaderItem(4)->text(), QStringLiteral("5"));
        QCOMPARE(spending->item(4, 0)->text(), QStringLiteral("25"));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(spending->item(4, c + 1)->text(), money(r.spending[4].today[c]));
        // The curve is the trials' own.
        QLineSeries* curve = nullptr;
        // Found by its name, because the chart holds other series too. If the name is not there
        // the pointer stays null and the check below fails.
        for (QAbstractSeries* s : w->child<QChartView>("chartCurve")->chart()->series())
            if (s->name() == QLatin1String("Chance of lasting"))
                curve = qobject_cast<QLineSeries*>(s);
        QVERIFY(curve);
        QCOMPARE(curve->count(), static_cast<qsizetype>(r.curve.size()));
        // The result must have a point before front() may be called on it.
        QVERIFY(!r.curve.empty());
        QCOMPARE(curve->at(0), QPointF(r.curve.front().withdrawal, r.curve.front().chance));
    }

    void theCurveGivesEachWithdrawalsChance() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QVERIFY(runTrials(w, QStringLiteral("1,000"), QStringLiteral("2")));
        // The chart's tab is brought to the front first, because the positions worked out below
        // depend on the size the chart has on screen.
        w->child<QTabWidget>("tabResults")->setCurrentWidget(w->child<QWidget>("chartCurve"));
        auto* view = w->child<QChartView>("chartCurve");
        QChart* chart = view->chart();
        QLineSeries* curve = nullptr;
        QLineSeries* mark = nullptr;
        for (QAbstractSeries* s : chart->series()) {
            if (s->name() == QLatin1String("Chance of lasting"))
                curve = qobject_cast<QLineSeries*>(s);
            // Only the start of the name is compared, since its end carries the chance and changes
            // with the run.
            if (s->name().startsWith(QLatin1String("Withdrawal tested")))
                mark = qobject_cast<QLineSeries*>(s);
        }
        QVERIFY(curve && mark);
        // The mark stands at the tested withdrawal, so the x of its first point is that amount.
        QCOMPARE(money(mark->at(0).x()), QStringLiteral("$1,580.23")); // the plan's own
        QVERIFY(
            mark->name().endsWith(QStringLiteral("%1 % chance")
                                      .arg(text(w, "lblChance").section(QLatin1Char(' '), 5, 5))));
        // Resting the pointer on the curve's middle point gives that withdrawal and its chance.
        const QPointF point = curve->at(curve->count() / 2);
        // The point goes from the curve's values to the chart, then to the scene and then to
        // pixels in the view, which is where the pointer would be.
        const QPointF inChart = chart->mapToPosition(point, curve);
        const QPoint at = view->mapFromScene(chart->mapToScene(inChart));
        // A tooltip request is sent directly instead of moving a real pointer. It goes to the
        // viewport, because that is the widget of a scroll area that receives pointer events.
        QHelpEvent e(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &e);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip gives the whole percentage, so the curve's own value is rounded before it is
        // compared.
        QVERIFY2(QToolTip::text().endsWith(
                     QStringLiteral(" a month: %1 % chance").arg(std::lround(point.y()))),
                 qPrintable(QToolTip::text()));
        QVERIFY(!view->accessibleDescription().isEmpty());
    }

    void copyGivesTheAnswerAndTheTableAndCsvTheValues() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QVERIFY(runTrials(w, QStringLiteral("500"), QStringLiteral("3")));
        w->child<QPushButton>("cmdCopyValues")->click();
        // The copied text ends with a line break, so the last piece of the split is empty. It is
        // counted in the length below.
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), text(w, "lblAnswer"));
        QVERIFY(lines.contains(text(w, "lblChance")));
        QVERIFY(lines.contains(text(w, "lblSustainable")));
        qsizetype heading = 0;
        // The bound is tested first, so that a copy without the table ends the loop and fails the
        // check after it.
        while (heading < lines.size() && !lines[heading].startsWith(QStringLiteral("Year\t")))
            ++heading;
        QVERIFY(heading > 0 && heading < lines.size());
        QVERIFY(lines[heading].startsWith(QStringLiteral("Year\tPeriod\t10th\t25th\tMedian")));
        QCOMPARE(lines.size() - heading, 48); // headings, 46 years, the final line break
        // The line after the headings is year 0, so year 20 is 21 lines below them. Its median is
        // field 4 here but column 3 in the table, because the copied text has the year as a field
        // of its own and the table has it as the row's heading.
        QCOMPARE(lines[heading + 21].split(QLatin1Char('\t')).at(4), cell(w, 20, 3));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chance"));
        // The name has no extension; the window adds the one of the chosen filter.
        dialogs.nextSaveReturns(path);
        w->child<QPushButton>("cmdSaveValues")->click();
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        chance::ChanceOptions o;
        o.trials = 500;
        o.seed = 3;
        const chance::ChancePlan plan = chance::PlanFromResults(ps, main->screen());
        // The trials are run again with the same seed and must give the same bytes. The curve is
        // left at its default in these options.
        const std::string csv = chance::ChanceCsv(chance::RunChance(plan, o), plan, o);
        QCOMPARE(saved.readAll(), QByteArray::fromStdString(csv));

        // The second filter saves the same values as a workbook, whole.
        dialogs.nextSaveReturns(path, 2);
        w->child<QPushButton>("cmdSaveValues")->click();
        QFile book(path + QStringLiteral(".xlsx"));
        QVERIFY(book.open(QIODevice::ReadOnly));
        const QByteArray bytes = book.readAll();
        // A workbook is a ZIP archive, and those begin with PK. The full check of its contents
        // follows, where an empty string means that no fault was found.
        QVERIFY(bytes.startsWith("PK"));
        QCOMPARE(workbookFault(bytes), QString());
        QVERIFY(messages.texts().isEmpty());
    }

    void printsThePlanTheSettingsTheAnswerTheTableAndBothCharts() {
        PdfPrintSurface pdf;
        // Starts the main window with the PDF surface as its printer. It has to come first, since
        // the plan and the chance window belong to the main window in use.
        startMain(&pdf);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QVERIFY(runTrials(w, QStringLiteral("200"), QStringLiteral("9")));
        // Answers the print dialog that the click opens.
        dialogs.nextPrintAccepted();
        w->child<QPushButton>("cmdPrint")->click();
        const QStringList pages = pdf.pages();
        QVERIFY(pages.size() >= 3);
        // For texts whose page is left open, as the tables may break anywhere. What a reader needs
        // first is asked of page 0 alone.
        const QString all = pages.join(QString());
        QVERIFY(pages[0].contains(QStringLiteral("Chance of Lasting")));
        for (const char* label : {"lblAnswer", "lblChance"})
            QVERIFY(pages[0].contains(text(w, label)));
        for (const char* expected : {"Years of Withdrawing", "Trials", "Seed", "9"})
            QVERIFY2(pages[0].contains(QString::fromLatin1(expected)), expected);
        // The median at the end of year 20 stands for the printed table.
        QVERIFY(all.contains(cell(w, 20, 3)));
        // The chance curve and the spending by year print too.
        QVERIFY(all.contains(QStringLiteral("Chance that the money lasts, by the withdrawal")));
        QVERIFY(all.contains(QStringLiteral("Monthly spending by retirement year in today's "
                                            "dollars")));
        QVERIFY(pages[0].contains(QStringLiteral("Grows with inflation")));
        // The last page holds the fan chart over the histogram, with their titles.
        QVERIFY(pages.last().contains(QStringLiteral("Median")));
        QVERIFY(pages.last().contains(QStringLiteral("Balance left at the end")));
    }
};

// Makes the QApplication and runs the private slots in order, each one once for every row of the
// slot of the same name ending in _data. The moc file is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ChanceWindowTest)
#include "ChanceWindowTest.moc"
