// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > Chance of Lasting… (F8): the window against the trials run directly on the
// same plan, a run with no spread against the main screen, refusals with the focus back in the
// box, Cancel, Copy values, Save values as CSV and Print through the PDF surface.
#include "Chance.h"
#include "ChanceCommands.h"
#include "Format.h"
#include "PdfPrintSurface.h"
#include "WindowTest.h"
#include "WorkedPlan.h"
#include "frmChance.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace nestwise;
using namespace nestwise::test;

// Drives the chance window through its named child widgets and compares what they show with
// figures worked out separately from the same plan and options. Each test fills the main screen
// with the worked plan first and opens the window second, because the window takes its plan and
// its proposed withdrawal from the main screen. Runs go on after the button click returns, so
// tests that need a result wait in the event loop. Recorded messages and prepared dialog answers
// come from the base fixture, and an answer has to be set before the click that asks for it.
class ChanceWindowTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installChance(window.site()); }

    void enterWorkedPlan() { test::enter(main->screen(), test::kWorkedPlanEntries); }

    // The window is looked up by object name among the main window's descendants. The result is
    // null when none is found, so callers check it before going on.
    frmChance* open() {
        trigger("mnuChance");
        return main->findChild<frmChance*>(QStringLiteral("frmChance"));
    }

    static void type(frmChance* w, const char* box, const QString& text) {
        // setText replaces the whole content and emits textChanged but not textEdited, so these
        // entries don't count as keyboard edits.
        w->child<QLineEdit>(box)->setText(text);
    }

    // Runs with the given trials and seed, and waits for the result.
    static bool runTrials(frmChance* w, const QString& trials, const QString& seed) {
        type(w, "txtTrials", trials);
        type(w, "txtSeed", seed);
        w->child<QPushButton>("cmdRun")->click();
        // Waiting keeps the event loop turning so the finished run can be delivered. Both
        // conditions are needed: a refused or cancelled run also stops running but leaves no
        // result, and here it gives false after 30 seconds.
        return QTest::qWaitFor([w] { return !w->running() && w->hasResult(); }, 30000);
    }

    QString cell(frmChance* w, int row, int column) {
        // Columns 0 and 1 are the year and the period, 2 to 6 the five future percentiles and 7 to
        // 11 the same five in today's money. item() gives null for a cell that was never filled,
        // so a result must be on show first.
        return w->child<QTableWidget>("tblPercentiles")->item(row, column)->text();
    }

private Q_SLOTS:
    void showsWhatTheTrialsGive() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // The window proposes this withdrawal on opening, as a plain number without currency sign
        // or grouping. Ticking chkFixed swaps in another amount, as the next test shows.
        QCOMPARE(w->child<QLineEdit>("txtWithdrawal")->text(), QStringLiteral("1580.23"));
        // The grouping comma is accepted in the number of trials, though the spread boxes refuse
        // "1,5".
        QVERIFY(runTrials(w, QStringLiteral("2,000"), QStringLiteral("77")));

        // Only the trials and the seed are set here, so the match also depends on the window's
        // starting entries agreeing with the defaults of ChanceOptions. The seed must be the same
        // in both runs for the random draws to agree.
        chance::ChanceOptions o;
        o.trials = 2000;
        o.seed = 77;
        const chance::ChanceResult r =
            chance::RunChance(chance::PlanFromResults(ps, main->screen()), o);
        // The last percent sign stays as written because no digit follows it, so arg() doesn't
        // take it for a place marker.
        QCOMPARE(w->child<QLabel>("lblChance")->text(),
                 QStringLiteral("The money lasts all 25 years in %1 of 2,000 trials (%2 %)")
                     .arg(qs(formatNumber(r.lasted, "###,##0")))
                     .arg(QString::number(r.chancePercent(), 'f', 1)));
        QVERIFY(w->child<QLabel>("lblSustainable")
                    ->text()
                    .contains(qs(formatNumber(r.sustainable[2], "$###,###,##0.00"))));
        QTableWidget* table = w->child<QTableWidget>("tblPercentiles");
        // Year 0 to year 45 makes 46 rows: 20 years of saving, 25 of retirement and the starting
        // row. A wrong count ends the test here, before rows that don't exist are read.
        QCOMPARE(table->rowCount(), 46);
        // Column 4 is 2 + 2, the third future percentile; column 11 below is 7 + 4, the fifth in
        // today's money.
        QCOMPARE(cell(w, 45, 4), qs(formatNumber(r.bands[45].future[2], "$###,###,##0.00")));
        QCOMPARE(cell(w, 30, 11), qs(formatNumber(r.bands[30].today[4], "$###,###,##0.00")));
        QVERIFY(w->child<QWidget>("chartFan")
                    ->accessibleDescription()
                    .contains(QStringLiteral("years 0 to 45")));
        QVERIFY(messages.texts().isEmpty());
    }

    void noSpreadIsThePlanAndItsOwnWithdrawalLasts() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // With no spread the trials are all alike, so the percentiles fall together and the seed
        // makes no difference.
        for (const char* name : {"txtSdSaving", "txtSdRetirement", "txtSdInflation"})
            type(w, name, QStringLiteral("0"));
        // 100 is the smallest number of trials the window accepts.
        QVERIFY(runTrials(w, QStringLiteral("100"), QStringLiteral("1")));
        QCOMPARE(w->child<QLabel>("lblChance")->text(),
                 QStringLiteral("The money lasts all 25 years in 100 of 100 trials (100.0 %)"));
        // Row 20 is the end of saving, where the main screen's two results apply. For c = 2 the
        // loop checks column 2 against the ending balance and column 7 against its true worth, and
        // so on up to columns 6 and 11. The texts are compared, so the formatting must agree too.
        for (int c = 2; c <= 6; ++c) {
            QCOMPARE(cell(w, 20, c), box(Box::txtEndBal)->text());
            QCOMPARE(cell(w, 20, c + 5), box(Box::txtTrueWorth)->text());
        }
        // The fixed withdrawal is the plan's own when chosen, and lasts too.
        w->child<QCheckBox>("chkFixed")->setChecked(true);
        QCOMPARE(w->child<QLineEdit>("txtWithdrawal")->text(), QStringLiteral("2075.98"));
    }

    // Qt Test pairs this with the test of the same name by the _data suffix and runs that test
    // once for each row. Values are streamed in the order of the columns. The numeric cases sit
    // just outside the limits: 99 and 1000001 for trials, -1 and 51 for the spread.
    void refusesABadEntryWithTheFocusBack_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString trials =
            QStringLiteral("The number of trials must be a whole number from 100 to 1,000,000.");
        const QString spread =
            QStringLiteral("The ups and downs must be a number of percentage points from 0 to 50.");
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
        QTest::newRow("withdrawal not an amount")
            << "txtWithdrawal"
            << "lots"
            << "The monthly withdrawal must be an amount of 0 or more.";
        // The upper limit in the message is 2 to the 64th less 1, the largest unsigned 64-bit
        // number.
        QTest::newRow("seed not a whole number")
            << "txtSeed"
            << "1.5"
            << "The seed must be a whole number from 0 to 18446744073709551615.";
    }
    void refusesABadEntryWithTheFocusBack() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, message);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // A valid count goes in first so that the box under test holds the only new bad entry; the
        // rows about trials then overwrite it.
        type(w, "txtTrials", QStringLiteral("100"));
        // The byte array is kept in a variable because the pointers from constData() are used on
        // several lines below.
        const QByteArray n = name.toLatin1();
        type(w, n.constData(), text);
        w->child<QPushButton>("cmdRun")->click();
        // There is no wait, so the refusal has to happen within the click itself, and with exactly
        // one message.
        QCOMPARE(messages.texts(), QStringList{message});
        // focusWidget() on the window gives the child that last took the focus there, even if the
        // window isn't the active one.
        QCOMPARE(w->focusWidget(), w->child<QLineEdit>(n.constData()));
        QVERIFY(!w->running());
        QVERIFY(!w->hasResult());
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
        // Closing writes out the buffered lines before the window reads the file.
        file.close();
        // The history file is read when the source at index 1 is chosen.
        w->child<QComboBox>("cboSource")->setCurrentIndex(1);
        dialogs.nextOpenReturns(path);
        w->child<QPushButton>("cmdHistoryFile")->click();
        QCOMPARE(w->child<QLineEdit>("txtHistoryFile")->text(), path);
        type(w, "txtTrials", QStringLiteral("100"));
        w->child<QPushButton>("cmdRun")->click();
        // The list holds this message alone, so choosing the file raised none: its content is
        // judged on running.
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("The history file \"%1\", line 2: \"three\" is not a "
                                            "number.")
                                 .arg(path)});
        QVERIFY(!w->hasResult());
        messages.clear();
    }

    void cancelShowsNothing() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        // The largest accepted count keeps the run going long enough for the checks and the Cancel
        // click to find it at work.
        type(w, "txtTrials", QStringLiteral("1,000,000"));
        w->child<QPushButton>("cmdRun")->click();
        QVERIFY(w->running());
        QVERIFY(!w->child<QPushButton>("cmdRun")->isEnabled());
        w->child<QPushButton>("cmdCancel")->click();
        // Cancelling only asks the run to stop, so the test waits for it to wind down before
        // looking at the window.
        QVERIFY(QTest::qWaitFor([w] { return !w->running(); }, 30000));
        QVERIFY(!w->hasResult());
        QCOMPARE(w->child<QTableWidget>("tblPercentiles")->rowCount(), 0);
        QCOMPARE(w->child<QLabel>("lblChance")->text(), QString());
        QCOMPARE(w->child<QProgressBar>("barProgress")->value(), 0);
        QVERIFY(w->child<QPushButton>("cmdRun")->isEnabled());
        QVERIFY(!w->child<QPushButton>("cmdCopyValues")->isEnabled());
    }

    void copyAndCsvGiveTheTable() {
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QVERIFY(runTrials(w, QStringLiteral("500"), QStringLiteral("3")));
        w->child<QPushButton>("cmdCopyValues")->click();
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 48); // headings, 46 years, the final line break
        QVERIFY(lines[0].startsWith(QStringLiteral("Year\tPeriod\t10th\t25th\tMedian")));
        QCOMPARE(lines[21].split(QLatin1Char('\t')).at(4), cell(w, 20, 4));

        QTemporaryDir dir;
        // The name is given without an extension, and the file is looked for with .csv added by
        // the window.
        const QString path = dir.filePath(QStringLiteral("chance"));
        dialogs.nextSaveReturns(path);
        w->child<QPushButton>("cmdSaveValuesCsv")->click();
        QFile saved(path + QStringLiteral(".csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        chance::ChanceOptions o;
        o.trials = 500;
        o.seed = 3;
        const chance::ChancePlan plan = chance::PlanFromResults(ps, main->screen());
        const std::string csv = chance::ChanceCsv(chance::RunChance(plan, o), plan, o);
        // Neither side goes through text mode, so the comparison is byte for byte, line endings
        // included.
        QCOMPARE(saved.readAll(), QByteArray::fromStdString(csv));
        QVERIFY(messages.texts().isEmpty());
    }

    void printsTheFiguresAndTheChart() {
        PdfPrintSurface pdf;
        // The main window is started with the PDF surface before the plan is entered, so the
        // entries and the chance window belong to the one that prints.
        startMain(&pdf);
        enterWorkedPlan();
        frmChance* w = open();
        QVERIFY(w);
        QVERIFY(runTrials(w, QStringLiteral("200"), QStringLiteral("9")));
        dialogs.nextPrintAccepted();
        w->child<QPushButton>("cmdPrint")->click();
        const QStringList pages = pdf.pages();
        QVERIFY(pages.size() >= 2);
        QVERIFY(pages[0].contains(QStringLiteral("Chance of Lasting")));
        QVERIFY(pages[0].contains(w->child<QLabel>("lblChance")->text()));
        // The year 20 median may fall on any page, so the pages are joined before searching; only
        // the first and last have content tied to their place.
        QVERIFY(pages.join(QString()).contains(cell(w, 20, 4)));
        QVERIFY(pages.last().contains(QStringLiteral("Median")));
    }
};

QTEST_MAIN(ChanceWindowTest)
#include "ChanceWindowTest.moc"
