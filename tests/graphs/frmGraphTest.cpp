// SPDX-License-Identifier: GPL-3.0-or-later
// The six graph windows as a person uses them: the Graphs menu, one window of each kind at a
// time, the navigation buttons, Show on the worked plan, the failed checks that close a window,
// Save (its dialog, the name rule, the metafile, the one look that differs, a file error),
// Print (recorded, and read back from a real PDF), the chart's context menu and F1.
#include "frmGraph.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "GraphChart.h"
#include "GraphCommands.h"
#include "MainCommands.h"
#include "Messages.h"
#include "MetafileReader.h"
#include "PdfPrintSurface.h"
#include "PlanState.h"
#include "RecordingPrintSurface.h"
#include "ReportEntries.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "WindowTest.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QValueAxis>
#include <QtTest>

#include <memory>

using namespace nestwise;
using nestwise::test::PdfPrintSurface;
using nestwise::test::RecordingPrintSurface;
using nestwise::test::ScriptedDialogs;
using nestwise::test::ScriptedMessageBoxes;

// GraphWindow and Box travel as columns of the data tables below. QTest::addColumn and QFETCH
// carry values through Qt's meta-type system, so both types are declared to it here, at global
// scope and ahead of their first use as a column.
Q_DECLARE_METATYPE(nestwise::GraphWindow)
Q_DECLARE_METATYPE(nestwise::Box)

namespace {

// The build must define NESTWISE_GRAPHS_DATA_DIR as a string literal, because QStringLiteral
// accepts nothing else.
const QString kDataDir = QStringLiteral(NESTWISE_GRAPHS_DATA_DIR);

// A file that can't be opened yields a marker text instead of an empty array. Checks on the
// content, such as startsWith("Year,..."), then fail and their output can show the reason.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

// Keeps the chart's own order, so tests can address a series by position: index 0 is the first
// ticked data box. Series of other types fall out through the cast, and the retirement marker,
// itself a QLineSeries, is recognised only by its name. If that name changes, the marker is
// counted as a data series and the size checks fail.
QList<QLineSeries*> lineSeries(QChart* chart) {
    QList<QLineSeries*> out;
    for (QAbstractSeries* s : chart->series())
        // The thin line where retirement begins is no series of the graph.
        if (auto* line = qobject_cast<QLineSeries*>(s);
            line && line->name() != QLatin1String("Retirement begins"))
            out.append(line);
    return out;
}

// The values a series draws, point by point.
QList<double> values(QLineSeries* series) {
    // Only the y values are kept. The position in the list stands for the year, which works
    // because a graph starts at year 0 and has one point per year.
    QList<double> out;
    for (const QPointF& p : series->points())
        out.append(p.y());
    return out;
}

// The year is the index itself, without an offset: cell(table, 1) is the first year's entry.
// Nothing is checked here, and a negative year would turn into a huge index, so callers keep the
// year within the plan.
double cell(const YearTable& table, int year) {
    return table[static_cast<std::size_t>(year)];
}

} // namespace

// Drives the graph windows through the main window's menu and real mouse and key events. A typical
// test fills the main screen with enterWorkedPlan, opens a window with openFromMenu, presses a
// button with click, and then reads the chart, the recorded messages and dialogs, or the files in
// the temporary folder. Answers for dialogs must be queued before the click that opens them. A
// closed window is still a child of the main window until deleteClosedWindows runs, so tests call
// that before they check that a window is gone.
class frmGraphTest : public test::WindowTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;

    // Each test needs a plan and a folder untouched by the one before it: several tests compare
    // against ps directly, and others expect an exact list of files.
    void beforeEach() override {
        InitPlanState(ps);
        // Assigning a new QTemporaryDir destroys the previous one, which by default also removes
        // its directory and contents.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    // Attaches the graph commands to the main window under test. The menu actions that
    // openFromMenu triggers rely on it.
    void install(frmMain& window) override { installGraphs(window.site()); }

    // Reads the worked plan's estimates and enters them on the main screen. It calculates nothing,
    // since the projections run only when Show or Save asks for them. A test that wants one bad
    // value therefore calls this first and overwrites a single box afterwards.
    void enterWorkedPlan() {
        std::string error;
        const Estimates estimates = test::readCaseEstimates(
            (kDataDir + QStringLiteral("/report-worked-plan/estimates.rpe")).toStdString(), error);
        // A failed QVERIFY2 returns from this helper only. The test is marked as failed, but the
        // calling function goes on with its next line.
        QVERIFY2(error.empty(), error.c_str());
        test::enter(estimates, *main);
    }

    // Returns null when there is no such window. A window that was closed but not yet deleted is
    // still a direct child and can still be found, so a result right after a close may be the old
    // object.
    frmGraph* findWindow(const QString& name) const {
        return main->findChild<frmGraph*>(name, Qt::FindDirectChildrenOnly);
    }
    // Relies on each window's object name being the name in its graphWindowTable entry.
    frmGraph* findWindow(GraphWindow which) const {
        return findWindow(qs(graphWindowTable(which).name));
    }
    // The windows still open (a closed one waits only for its deletion).
    QStringList openWindows() const {
        QStringList names;
        // An empty name matches every child of the type, and the visibility test then drops
        // windows that are closed but not yet deleted.
        for (frmGraph* w : main->findChildren<frmGraph*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible()) names << w->objectName();
        // Sorting makes the result independent of the order in which windows were opened, so tests
        // can compare it with a fixed list in alphabetical order.
        names.sort();
        return names;
    }

    // Opens a window through its menu item, as a person does.
    frmGraph* openFromMenu(GraphWindow which) {
        // The enum value is used as the index into kGraphsMenu, so the menu entries must stand in
        // the same order as the GraphWindow values. If they differ, the wrong item is triggered
        // and findWindow below looks for a window that was not opened.
        main->action(QString::fromLatin1(kGraphsMenu[static_cast<std::size_t>(which)].name))
            ->trigger();
        frmGraph* window = findWindow(which);
        // Clicks and focus checks need a window that is really on the screen, so this waits for it
        // to be exposed. Callers get null both when no window was made and when it was not exposed
        // in time, and one QVERIFY covers both cases.
        if (window && !QTest::qWaitForWindowExposed(window)) return nullptr;
        return window;
    }

    // Finds the button at any depth below the window and sends it a real mouse click, so a check
    // box is toggled and not set: a box that starts ticked ends up unticked. The click may close
    // the window, so callers that use the window afterwards in such a case hold it in a QPointer.
    void click(QWidget* window, const QString& name) {
        auto* b = window->findChild<QAbstractButton*>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets events posted by the click, such as repaints and focus changes, be handled before
        // the test looks at the result.
        QCoreApplication::processEvents();
    }

    // processEvents does not deliver deferred deletions, so a window with WA_DeleteOnClose would
    // outlive its close inside a test. Sending these events explicitly, with null meaning every
    // receiver, makes the deletion happen now and turns the tests' QPointers null.
    static void deleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Only builds the name. Subfolders are not created, which saveErrorIsReported uses to get a
    // path that can't be written.
    QString path(const QString& relative) const { return folder->filePath(relative); }

private Q_SLOTS:
    // The chart's tooltip names the series, the year and its value, for the point nearest the
    // pointer within a few pixels of it; farther off there is none.
    void tooltipNamesTheNearestPoint() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavCum);
        QVERIFY(w);
        click(w, QStringLiteral("cmbShowGraph"));
        QVERIFY(w->drawing());
        QChart* chart = w->chartView()->chart();
        // Balance comes first because its data box is the first of this window.
        QLineSeries* balance = lineSeries(chart).front();
        // Point 12 is year 12, since the points start at year 0.
        const QPointF point = balance->at(12);
        // The point goes from axis values to chart coordinates, then to the scene, then to
        // viewport pixels. Those are the coordinates a tooltip event on the viewport carries.
        const QPoint drawn =
            w->chartView()->mapFromScene(chart->mapToScene(chart->mapToPosition(point, balance)));
        QWidget* viewport = w->chartView()->viewport();
        // Sends the tooltip event straight to the viewport, where a scroll area such as QChartView
        // receives it. This avoids moving the real pointer and waiting for the hover delay.
        auto rest = [viewport](QPoint at) {
            QHelpEvent e(QEvent::ToolTip, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &e);
        };
        // An offset of 3 and 2 pixels is a distance of about 3.6, close enough to count as resting
        // on the point.
        rest(drawn + QPoint(3, -2));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), qs(pointToolTip("Balance", 12, point.y())));
        // The line above builds its expected text with pointToolTip, so a change in that function
        // would pass there unnoticed. This check fixes the wording itself.
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("Balance, year 12: $")));
        rest(drawn + QPoint(0, -40)); // above the highest line, between its points
        // Qt hides a tooltip after a short delay, so the check has to poll.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // Enter presses Show wherever the focus is in the window (a data box, the chart); a
    // focused button takes Enter itself.
    void enterPressesShow() {
        enterWorkedPlan();
        QPointer<frmGraph> w = openFromMenu(GraphWindow::SavCum);
        QVERIFY(w);
        QVERIFY(!w->drawing());
        // The key goes to a check box, not to the Show button, so the drawing can only come from
        // the window handling Enter for its children.
        QTest::keyClick(w->checkBox(QStringLiteral("chbBalance")), Qt::Key_Return);
        QVERIFY(w->drawing());
        QVERIFY(messages.shown().isEmpty());
        QChart* first = w->chartView()->chart();
        QTest::keyClick(w->chartView(), Qt::Key_Enter);
        // Show puts a new QChart into the view each time, so a different address proves a redraw.
        // The old pointer is only compared, not used.
        QVERIFY(w->chartView()->chart() != first); // drawn again
        QPushButton* savingsYearly = w->button(QStringLiteral("Command3"));
        savingsYearly->setFocus();
        // Had Enter gone to Show here, this window would have stayed open and no yearly window
        // would exist. Both checks below depend on the focused button being pressed instead.
        QTest::keyClick(savingsYearly, Qt::Key_Return);
        deleteClosedWindows();
        QVERIFY(!w);
        QVERIFY(findWindow(GraphWindow::SavYr));
    }

    // Each menu item shows its window with its starting settings and draws nothing; the item
    // again brings the same window back.
    void menuItemsOpenTheirWindows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        // Captions are compared character for character, so spacing and spelling in these rows
        // must be exactly those of the window titles.
        QTest::addColumn<QString>("caption");
        // Lists only the data boxes. The first one also serves as the setting that is changed to
        // tell a kept window from a new one.
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("savings cumulative")
            << "mnuSavCumData"
            << "frmGraphSavCum"
            << "Graphs for Cumulative Totals during the Savings Period (Pre-Retirement)"
            << QStringList{"chbBalance", "chbTrueWorth", "chbDepositTotal"};
        QTest::newRow("savings yearly")
            << "mnuSavYearlyData"
            << "frmGraphSavYr"
            << "Graphs for Individual Year Totals During the Savings Period (Pre-Retirement)"
            << QStringList{"chbDeposits", "chbInterest", "chbTaxes"};
        QTest::newRow("withdrawal cumulative")
            << "mnuWdrCumData"
            << "frmGraphWdrCum"
            << "Graphs for Cumulative Totals During Retirement"
            << QStringList{"chbBalance", "chbTrueWorth", "chbCumWdr"};
        QTest::newRow("withdrawal yearly")
            << "mnuWdrYrData"
            << "frmGraphWdrYr"
            << "Graphs for Inidividual Year Totals  During Retirement"
            << QStringList{"chbWdr", "chbInterest", "chbTaxes"};
        QTest::newRow("both cumulative")
            << "mnuSavAndWdr"
            << "frmGraphSavAndWdrCum"
            << "Graphs for Cumulative Totals for both the Savings and Withdrawal Periods"
            << QStringList{"chbBalance", "chbTrueWorth", "chbDeposit", "chbWdr"};
        QTest::newRow("both yearly")
            << "mnuSavAndWdrYearlyData"
            << "frmGraphSavAndWdrYr"
            << "Graphs for Totals Each Year During Both the Savings and Withdrawals Periods"
            << QStringList{"chbDeposits", "chbWithdrawals", "chbInterest", "chbTaxes"};
    }
    void menuItemsOpenTheirWindows() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QStringList, boxes);
        QAction* action = main->action(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QPointer<frmGraph> w = findWindow(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), caption);
        // The window has the main window as its parent, which owns it, and is still a top-level
        // window of its own. Not being modal is what lets several graph windows and the main
        // screen be used side by side.
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), main.get());
        QCOMPARE(w->windowType(), Qt::Dialog);
        QVERIFY(!w->isModal());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
        // Equal minimum and maximum sizes mean the window can't be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());

        // The starting settings, and no drawing yet.
        for (const QString& name : boxes) {
            QCheckBox* box = w->checkBox(name);
            QVERIFY2(box, qPrintable(name));
            QVERIFY2(box->isChecked(), qPrintable(name));
            QVERIFY(w->rect().contains(box->geometry()));
        }
        QCOMPARE(w->findChild<QRadioButton*>("opbSolid")->isChecked(), true);
        QCOMPARE(w->findChild<QRadioButton*>("opbPatterned")->isChecked(), false);
        QCOMPARE(w->checkBox("chbHorizontal")->isChecked(), true);
        QCOMPARE(w->checkBox("chbVertical")->isChecked(), false);
        QVERIFY(!w->drawing());
        // The view already holds a chart before the first Show, but an empty one. Other tests can
        // therefore call chart() without a null check.
        QVERIFY(w->chartView()->chart()->series().isEmpty());
        QCOMPARE(w->chartView()->objectName(), QStringLiteral("Graph1"));
        QVERIFY(w->rect().contains(w->chartView()->geometry()));
        QPushButton* show = w->button("cmbShowGraph");
        QCOMPARE(show->text(), QStringLiteral("Show"));
        QVERIFY(show->font().bold());
        // 9.75 points, or a little less where the desktop's font needs it to fit the button.
        QVERIFY2(show->font().pointSizeF() <= 9.75 && show->font().pointSizeF() >= 9,
                 qPrintable(QString::number(show->font().pointSizeF())));
        QCOMPARE(w->button("Command1")->text(), QStringLiteral("Save"));
        QCOMPARE(w->button("Command2")->text(), QStringLiteral("Print"));
        QVERIFY(w->findChild<QLabel*>("Label1"));
        // Opening a window must not run the plan's checks: no prompt is set even though no
        // estimates have been entered.
        QVERIFY(ps.Prompt.empty());
        QVERIFY(messages.shown().isEmpty());

        // Shown again, it is the same window, with what was set on it.
        w->checkBox(boxes.first())->setChecked(false);
        action->trigger();
        // A second window with the same name would make this 2. The unticked box below shows that
        // the settings survived as well.
        QCOMPARE(main->findChildren<frmGraph*>(window).size(), 1);
        QCOMPARE(findWindow(window), w.data());
        QVERIFY(!w->checkBox(boxes.first())->isChecked());

        // Closed, it is made anew with its starting settings.
        w->close();
        action->trigger();
        deleteClosedWindows();
        QVERIFY(w.isNull());
        QVERIFY(findWindow(window));
        QVERIFY(findWindow(window)->checkBox(boxes.first())->isChecked());
    }

    void differentWindowsOpenTogether() {
        for (GraphWindow which : kGraphWindows)
            QVERIFY(openFromMenu(which));
        // Counts visible windows only, so opening one must not have closed another.
        QCOMPARE(openWindows().size(), 6);
    }

    // Every navigation button closes its window and shows its target.
    void navigationClosesAndOpens_data() {
        // Each of the six windows has a button for each of the other five, which gives 30 rows.
        // The button number says nothing about the target: Command3 leads to SavYr from SavCum but
        // to SavCum everywhere else, so the pairs have to be spelled out.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("target");
        const struct {
            const char* window;
            const char* button;
            const char* caption;
            const char* target;
        } rows[] = {
            {"SavCum", "Command3", "Sav Yrly", "SavYr"},
            {"SavCum", "Command4", "Wdr Cum.", "WdrCum"},
            {"SavCum", "Command5", "Wdr Yrly", "WdrYr"},
            {"SavCum", "Command6", "Sav. + Wdr. Cum.", "SavAndWdrCum"},
            {"SavCum", "Command7", "Sav + Wdr Yrly", "SavAndWdrYr"},
            {"SavYr", "Command3", "Sav. Cum.", "SavCum"},
            {"SavYr", "Command5", "Wdr Cum", "WdrCum"},
            {"SavYr", "Command6", "Wdr Yrly", "WdrYr"},
            {"SavYr", "Command7", "Sav + Wdr Cum", "SavAndWdrCum"},
            {"SavYr", "Command4", "Sav + Wdr Yrly", "SavAndWdrYr"},
            {"WdrCum", "Command3", "Sav. Cum.", "SavCum"},
            {"WdrCum", "Command5", "Sav. Yrly.", "SavYr"},
            {"WdrCum", "Command6", "Wdr Yrly", "WdrYr"},
            {"WdrCum", "Command7", "Sav + Wdr Cum", "SavAndWdrCum"},
            {"WdrCum", "Command4", "Sav + Wdr Yrly", "SavAndWdrYr"},
            {"WdrYr", "Command3", "Sav. Cum.", "SavCum"},
            {"WdrYr", "Command5", "Sav Yrly", "SavYr"},
            {"WdrYr", "Command6", "Wdr Cum", "WdrCum"},
            {"WdrYr", "Command7", "Sav + Wdr Cum", "SavAndWdrCum"},
            {"WdrYr", "Command4", "Sav + Wdr Yrly", "SavAndWdrYr"},
            {"SavAndWdrCum", "Command3", "Sav Cum", "SavCum"},
            {"SavAndWdrCum", "Command4", "Sav Yrly", "SavYr"},
            {"SavAndWdrCum", "Command5", "Wdr Cum", "WdrCum"},
            {"SavAndWdrCum", "Command6", "Withdrawal Yearly", "WdrYr"},
            {"SavAndWdrCum", "Command7", "Sav + Wdr yearly", "SavAndWdrYr"},
            {"SavAndWdrYr", "Command3", "Sav. Cum.", "SavCum"},
            {"SavAndWdrYr", "Command4", "Sav.Yrly.", "SavYr"},
            {"SavAndWdrYr", "Command5", "Wdr Cum", "WdrCum"},
            {"SavAndWdrYr", "Command6", "Withdrawal Yearly", "WdrYr"},
            {"SavAndWdrYr", "Command7", "Sav + Wdr Cum", "SavAndWdrCum"},
        };
        // The short names get their prefix here, so SavCum becomes frmGraphSavCum, while the row
        // is labelled "SavCum Command3" in the test output.
        for (const auto& r : rows)
            QTest::addRow("%s %s", r.window, r.button)
                << QStringLiteral("frmGraph%1").arg(QLatin1String(r.window))
                << QString::fromLatin1(r.button) << QString::fromLatin1(r.caption)
                << QStringLiteral("frmGraph%1").arg(QLatin1String(r.target));
    }
    void navigationClosesAndOpens() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, target);
        // The data gives the window as a name, but openFromMenu needs the enum value, so the loop
        // looks for the entry with that name.
        for (GraphWindow which : kGraphWindows)
            if (qs(graphWindowTable(which).name) == window) QVERIFY(openFromMenu(which));
        QPointer<frmGraph> from = findWindow(window);
        QVERIFY(from);
        QCOMPARE(from->button(button)->text(), caption);
        click(from, button);
        deleteClosedWindows();
        QVERIFY(from.isNull());
        // One comparison covers both halves of the rule: the source window is closed and the
        // target, alone, is open.
        QCOMPARE(openWindows(), QStringList{target});
        frmGraph* to = findWindow(target);
        QVERIFY(QTest::qWaitForWindowExposed(to));
        QVERIFY(!to->drawing());
        QVERIFY(messages.shown().isEmpty());
    }

    // A target that is open already is brought back, not made again; the others stay open.
    void navigationReusesAnOpenTarget() {
        frmGraph* yearly = openFromMenu(GraphWindow::SavYr);
        // The unticked box marks this particular window. If navigation made a new one, the box
        // would be ticked again.
        yearly->checkBox("chbTaxes")->setChecked(false);
        // An uninvolved third window, there to show that navigation closes only the window whose
        // button was pressed.
        openFromMenu(GraphWindow::WdrCum);
        QPointer<frmGraph> cumulative = openFromMenu(GraphWindow::SavCum);
        click(cumulative, "Command3");
        deleteClosedWindows();
        QVERIFY(cumulative.isNull());
        QCOMPARE(openWindows(), (QStringList{"frmGraphSavYr", "frmGraphWdrCum"}));
        QCOMPARE(findWindow(GraphWindow::SavYr), yearly);
        QVERIFY(!yearly->checkBox("chbTaxes")->isChecked());
        QVERIFY(QTest::qWaitForWindowActive(yearly));
    }

    void escapeClosesTheWindow() {
        QPointer<frmGraph> w = openFromMenu(GraphWindow::WdrYr);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The key is sent to whatever control has the focus, so it has to travel from there up to
        // the window. Waiting for activation first matters because focusWidget() is null while no
        // window of the program has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        deleteClosedWindows();
        QVERIFY(w.isNull());
    }

    // Show draws what the plan's tables hold, with P points for the window's kind.
    void showDrawsTheTables_data() {
        QTest::addColumn<GraphWindow>("window");
        // The legends stand in the order the series are drawn, which the index checks in the test
        // rely on.
        QTest::addColumn<QStringList>("legends");
        QTest::newRow("savings cumulative")
            << GraphWindow::SavCum << QStringList{"Balance", "True Worth", "Total Deposits"};
        QTest::newRow("savings yearly")
            << GraphWindow::SavYr << QStringList{"Deposits", "Interest", "Taxes"};
        QTest::newRow("withdrawal cumulative")
            << GraphWindow::WdrCum << QStringList{"Balance", "True Worth", "Withdrawals"};
        QTest::newRow("withdrawal yearly")
            << GraphWindow::WdrYr << QStringList{"Withdrawals", "Interest", "Taxes"};
        QTest::newRow("both cumulative")
            << GraphWindow::SavAndWdrCum
            << QStringList{"Balance", "True Worth", "Deposits", "Withdrawals"};
        QTest::newRow("both yearly") << GraphWindow::SavAndWdrYr
                                     << QStringList{"Deposits", "Withdrawals", "Interest", "Taxes"};
    }
    void showDrawsTheTables() {
        QFETCH(GraphWindow, window);
        QFETCH(QStringList, legends);
        enterWorkedPlan();
        frmGraph* w = openFromMenu(window);
        QVERIFY(w);
        click(w, "cmbShowGraph");
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(openWindows().size(), 1);
        // The projections ran through the main screen, as F2 does.
        QVERIFY(!main->box(Box::txtEndBal)->text().isEmpty());

        const QList<QLineSeries*> series = lineSeries(w->chartView()->chart());
        QStringList names;
        for (QLineSeries* s : series)
            names << s->name();
        QCOMPARE(names, legends);

        // These must match the years in the worked plan's estimates file. Every expected count and
        // table index below is derived from them.
        const int saving = 20, retirement = 25;
        const GraphKind kind = graphWindowTable(window).kind;
        // Year 0 adds one point to each graph: 20 saving years give 21 points, 25 retirement years
        // give 26, and both periods together give 46, with year 0 counted once.
        const int points = kind == GraphKind::Savings      ? saving + 1
                           : kind == GraphKind::Retirement ? retirement + 1
                                                           : saving + retirement + 1;
        for (QLineSeries* s : series)
            QCOMPARE(s->count(), points);

        // The values are the tables' cells, year by year.
        auto expectSeries = [&](int index, auto valueAt) {
            const QList<double> drawn = values(series[index]);
            for (int p = 0; p < points; ++p)
                QVERIFY2(qFuzzyCompare(1 + drawn[p], 1 + valueAt(p)),
                         qPrintable(QStringLiteral("%1 point %2: %3 drawn, %4 in the table")
                                        .arg(names[index])
                                        .arg(p)
                                        .arg(drawn[p])
                                        .arg(valueAt(p))));
        };
        // Each case picks series whose link between point and table is characteristic of that
        // window, mainly what happens at year 0 and where saving turns into retirement.
        switch (window) {
        case GraphWindow::SavCum:
            // The balance at year 0 is the starting balance, which is taken from its own field.
            // From year 1 on the table is used.
            expectSeries(0, [&](int p) { return p == 0 ? ps.StartBal : cell(ps.BalYr, p); });
            expectSeries(2, [&](int p) { return cell(ps.CumDepYr, p); });
            break;
        case GraphWindow::SavYr:
            // 200 a month: 2400 in the first year.
            QCOMPARE(values(series[0]).at(1), 2400.0);
            expectSeries(1, [&](int p) { return cell(ps.IntEarnYr, p); });
            break;
        case GraphWindow::WdrCum:
            // Retirement begins with what saving ended with, so point 0 is EndBal and not an entry
            // of the retirement table.
            expectSeries(0, [&](int p) { return p == 0 ? ps.EndBal : cell(ps.RBalYr, p); });
            break;
        case GraphWindow::WdrYr:
            // There is no withdrawal in year 0, so the graph repeats the first year's value there:
            // points 0 and 1 are both WdrYr[1].
            expectSeries(0, [&](int p) { return cell(ps.WdrYr, std::max(p, 1)); });
            break;
        case GraphWindow::SavAndWdrCum:
            // Total deposits stay level once saving ends. Point 30 still reads CumDepYr[20],
            // because the index is capped at the last saving year.
            expectSeries(2, [&](int p) { return cell(ps.CumDepYr, std::min(p, saving)); });
            // Withdrawals are 0 up to and including year 20, then the retirement table starts at
            // its own year 1: point 21 reads CumWdrYr[1] and point 45 reads CumWdrYr[25].
            expectSeries(3, [&](int p) { return p <= saving ? 0 : cell(ps.CumWdrYr, p - saving); });
            break;
        case GraphWindow::SavAndWdrYr:
            expectSeries(1, [&](int p) { return p <= saving ? 0 : cell(ps.WdrYr, p - saving); });
            // Yearly deposits drop to 0 in the first retirement year, unlike the cumulative ones,
            // which keep their last total.
            QCOMPARE(values(series[0]).at(saving + 1), 0.0);
            break;
        }
        // Guards against a plan of zeros, for which the comparisons above could agree without
        // proving anything.
        QVERIFY(ps.EndBal > 0);

        // A screen reader hears each series from its first to its last value.
        QCOMPARE(w->chartView()->accessibleName(), QStringLiteral("Graph"));
        const QString description = w->chartView()->accessibleDescription();
        for (int i = 0; i < legends.size(); ++i)
            QVERIFY2(description.contains(legends[i] + QStringLiteral(" from $")),
                     qPrintable(description));
        // The description must reach the last point, which is year 20, 25 or 45 depending on the
        // window.
        QVERIFY(description.contains(QStringLiteral(" at year %1").arg(points - 1)));
    }

    // The strip's settings reach the chart: patterns, grid lines, the ticked boxes only.
    void stripSettingsReachTheChart() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavAndWdrCum);
        QVERIFY(w);
        // The clicks toggle, so from the starting settings True Worth goes off, vertical lines go
        // on and horizontal lines go off. Only the pattern option is a plain choice.
        click(w, "chbTrueWorth");
        click(w, "opbPatterned");
        click(w, "chbVertical");
        click(w, "chbHorizontal");
        click(w, "cmbShowGraph");
        QChart* chart = w->chartView()->chart();
        const QList<QLineSeries*> series = lineSeries(chart);
        QCOMPARE(series.size(), 3);
        // With True Worth left out, Deposits moves up from third place to second.
        QCOMPARE(series[1]->name(), QStringLiteral("Deposits"));
        // Series 1, 2 and 3 have the patterns 3, 2 and 1.
        QCOMPARE(series[0]->pen().style(), Qt::DotLine);
        QCOMPARE(series[1]->pen().style(), Qt::DashLine);
        QCOMPARE(series[2]->pen().style(), Qt::SolidLine);
        QCOMPARE(w->drawing()->grid, 2);
        // Vertical grid lines belong to the horizontal axis and horizontal ones to the vertical
        // axis, which is why the two checks look swapped against the boxes.
        QVERIFY(chart->axes(Qt::Horizontal).first()->isGridLineVisible());
        QVERIFY(!chart->axes(Qt::Vertical).first()->isGridLineVisible());
    }

    // A failed check shows its message, puts the focus into the main screen's box and closes
    // the window, for Show and for Save alike (Save then asks for no name).
    void failedChecksCloseTheWindow_data() {
        QTest::addColumn<GraphWindow>("window");
        QTest::addColumn<QString>("button");
        // This is the main-screen box that gets the bad text and that must have the focus
        // afterwards.
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString noSaving = qs(graphmsg::kNoSavingsYears);
        const QString noRetirement = qs(graphmsg::kNoWithdrawalYears);
        QTest::newRow("savings window, 0 saving years")
            << GraphWindow::SavCum << "cmbShowGraph" << Box::txtYrs << "0" << noSaving;
        QTest::newRow("both-period window, 0 saving years")
            << GraphWindow::SavAndWdrYr << "cmbShowGraph" << Box::txtYrs << "0" << noSaving;
        QTest::newRow("retirement window, 0 retirement years")
            << GraphWindow::WdrYr << "cmbShowGraph" << Box::txtRYrs << "0" << noRetirement;
        QTest::newRow("both-period window, 0 retirement years")
            << GraphWindow::SavAndWdrCum << "cmbShowGraph" << Box::txtRYrs << "0" << noRetirement;
        QTest::newRow("invalid interest") << GraphWindow::WdrCum << "cmbShowGraph" << Box::txtInt
                                          << "abc" << qs(msg::kInvalidPercent);
        QTest::newRow("save, 0 saving years")
            << GraphWindow::SavYr << "Command1" << Box::txtYrs << "0" << noSaving;
        QTest::newRow("save, invalid retirement interest")
            << GraphWindow::SavAndWdrCum << "Command1" << Box::txtRInt << "0.5"
            << qs(msg::kPercentBelowOne);
    }
    void failedChecksCloseTheWindow() {
        QFETCH(GraphWindow, window);
        QFETCH(QString, button);
        QFETCH(Box, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        enterWorkedPlan();
        // Overwrites one value of an otherwise valid plan, so only the check under test can fail.
        main->box(box)->setText(typed);
        QPointer<frmGraph> w = openFromMenu(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        click(w, button);
        QCOMPARE(messages.texts(), QStringList{message});
        // Save has to run its checks before it opens the dialog. A dialog recorded here would mean
        // the order was reversed.
        QVERIFY(dialogs.shown().isEmpty());
        deleteClosedWindows();
        QVERIFY(w.isNull());
        QVERIFY(openWindows().isEmpty());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // The focus arrives only after the main window has been activated, so it is polled.
        QTRY_COMPARE(QApplication::focusWidget(), main->box(box));
        // The rejected text stays in the box for the user to correct.
        QCOMPARE(main->box(box)->text(), typed);
    }

    // With no data box ticked, Show and Save say so; the window and its chart stay as they
    // were, and Save asks for no name.
    void noBoxTickedKeepsTheChart() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavYr);
        QVERIFY(w);
        click(w, "cmbShowGraph");
        QChart* before = w->chartView()->chart();
        // All three start ticked, so one click on each leaves none ticked.
        for (const char* name : {"chbDeposits", "chbInterest", "chbTaxes"})
            click(w, QString::fromLatin1(name));
        click(w, "cmbShowGraph");
        click(w, "Command1");
        const QString text = QStringLiteral("Use the check-boxes to select the data to graph.");
        // The text appears twice, once for Show and once for Save.
        QCOMPARE(messages.texts(), (QStringList{text, text}));
        // The same address means that neither button replaced the chart. The series count below
        // shows it was not emptied either.
        QCOMPARE(w->chartView()->chart(), before);
        QCOMPARE(lineSeries(before).size(), 3);
        QCOMPARE(openWindows(), QStringList{"frmGraphSavYr"});
        QVERIFY(dialogs.shown().isEmpty());
    }

    // Save redraws, asks for a name and writes the metafile under the chosen name cut at its
    // first period, with ".wmf" appended.
    void saveWritesAMetafile_data() {
        // Both columns are relative to the temporary folder. Only periods in the file name count:
        // my.graph.old becomes my.wmf, while v1.2/graph keeps its folder name whole.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no period") << "graph"
                                   << "graph.wmf";
        QTest::newRow("bitmap name") << "graph.bmp"
                                     << "graph.wmf";
        QTest::newRow("two periods") << "my.graph.old"
                                     << "my.wmf";
        QTest::newRow("period in folder") << "v1.2/graph"
                                          << "v1.2/graph.wmf";
    }
    void saveWritesAMetafile() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // Made for every row, so the file list below can look into it each time.
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("v1.2")));
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavCum);
        QVERIFY(w);
        // The answer must be waiting before the click, because Save opens its dialog while the
        // click is being handled.
        dialogs.nextSaveReturns(path(chosen));
        click(w, "Command1");
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(dialogs.shown().size(), 1);
        const test::ShownDialog& shown = dialogs.shown().first();
        QCOMPARE(shown.kind, test::DialogKind::Save);
        QCOMPARE(shown.title, QStringLiteral("Select folder and name for your graph file"));
        QCOMPARE(shown.filter, QStringLiteral("Metafile Image Files|*.wmf"));
        // Without a cancel error, cancelling looks like an empty name to Save. The values dialog
        // in the context menu test works the other way round.
        QVERIFY(!shown.cancelError);
        QCOMPARE(shown.ownerName, QStringLiteral("frmGraphSavCum"));
        // Save drew the chart first.
        QCOMPARE(lineSeries(w->chartView()->chart()).size(), 3);

        // Looks in both folders, so a name cut at the folder's period or a second file left over
        // would show up as a difference.
        QStringList files;
        for (const QString& sub : {QString(), QStringLiteral("v1.2")})
            for (const QString& f : QDir(path(sub)).entryList(QDir::Files))
                files << (sub.isEmpty() ? f : sub + QLatin1Char('/') + f);
        QCOMPARE(files, QStringList{written});
        const test::ReadMetafile wmf = test::readMetafile(readFile(path(written)));
        QVERIFY2(wmf.error.empty(), wmf.error.c_str());
        QVERIFY2(wmf.playError.empty(), wmf.playError.c_str());
        bool legend = false;
        // Looks for the legend among the texts played from the file, which shows that the metafile
        // holds the graph's own drawing and not just a valid header.
        for (const test::PlayedText& t : wmf.texts)
            legend = legend || t.bytes == "Total Deposits";
        QVERIFY(legend);
    }

    // The dialog raises no cancel error: a cancel comes back as no name, which Save reports.
    // The redrawn chart stays.
    void saveWithoutANameSaysSo() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::WdrCum);
        QVERIFY(w);
        dialogs.nextSaveCancelled();
        click(w, "Command1");
        QCOMPARE(messages.texts(), QStringList{"No file name entered"});
        // The temporary folder starts empty, so this proves that no file was written under some
        // default name.
        QVERIFY(QDir(folder->path()).isEmpty());
        QCOMPARE(lineSeries(w->chartView()->chart()).size(), 3);
        QCOMPARE(openWindows(), QStringList{"frmGraphWdrCum"});
    }

    // Only Save of the both-period cumulative window gives series 4 pattern 5; the chart on
    // screen and the file both show it.
    void saveGivesTheFourthSeriesPatternFive() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavAndWdrCum);
        QVERIFY(w);
        click(w, "opbPatterned");
        click(w, "cmbShowGraph");
        // Index 3 is the fourth series. With Show it has pattern 4, drawn as dash and dot.
        QCOMPARE(lineSeries(w->chartView()->chart()).at(3)->pen().style(), Qt::DashDotLine);

        dialogs.nextSaveReturns(path(QStringLiteral("both")));
        click(w, "Command1");
        QCOMPARE(w->drawing()->series.at(3).patternIndex, 5);
        QCOMPARE(lineSeries(w->chartView()->chart()).at(3)->pen().style(), Qt::DashDotDotLine);
        const test::ReadMetafile wmf = test::readMetafile(readFile(path("both.wmf")));
        QVERIFY2(wmf.error.empty(), wmf.error.c_str());
        // The fourth series is found in the file by its colour, since a metafile's strokes carry
        // no series name.
        const QColor purple = graphColour(5);
        // Packs the colour as Windows does in a COLORREF, with red in the lowest byte: red 1,
        // green 2 and blue 3 give 0x030201.
        const std::uint32_t colorRef = static_cast<std::uint32_t>(purple.red()) |
                                       static_cast<std::uint32_t>(purple.green()) << 8 |
                                       static_cast<std::uint32_t>(purple.blue()) << 16;
        // Dash, dot, dot: a long piece and two short ones, over and over.
        QCOMPARE(test::dashRhythm(wmf, colorRef), std::string("LSSLSS"));

        // Show draws pattern 4 again.
        click(w, "cmbShowGraph");
        QCOMPARE(lineSeries(w->chartView()->chart()).at(3)->pen().style(), Qt::DashDotLine);
    }

    void saveErrorIsReported() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavAndWdrYr);
        QVERIFY(w);
        // The folder "gone" is not created, so writing there fails with a missing path.
        dialogs.nextSaveReturns(path(QStringLiteral("gone/graph.wmf")));
        click(w, "Command1");
        const QString report =
            QStringLiteral("Error number  76 was encountered.\n\rError Message:\n\rPath not found");
        QCOMPARE(messages.texts(), QStringList{report});
        QCOMPARE(qs(ps.Prompt), report);
        // Save must not create the missing folder by itself.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("gone"))));
        // The chart is redrawn before the file is written, so it is there with all four series
        // although the save failed.
        QCOMPARE(lineSeries(w->chartView()->chart()).size(), 4);
        QCOMPARE(openWindows(), QStringList{"frmGraphSavAndWdrYr"});
    }

    // Print puts the chart as it stands across the top third of the page, without a redraw;
    // a cancelled print dialog prints nothing.
    void printFillsTheTopThird() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavCum);
        QVERIFY(w);
        click(w, "cmbShowGraph");
        QChart* shown = w->chartView()->chart();

        dialogs.nextPrintCancelled();
        click(w, "Command2");
        // The cancelled dialog comes first, while the recorder is still empty, so any operation at
        // all would be noticed.
        QVERIFY(printer.operations().isEmpty());

        dialogs.nextPrintAccepted();
        click(w, "Command2");
        // The picture starts at the page's top left corner and takes its full width and a third of
        // its height. "end" closes the print job, and nothing else may be recorded.
        QCOMPARE(printer.operations(), (QStringList{QStringLiteral("picture:0,0,%1,%2")
                                                        .arg(RecordingPrintSurface::PageWidth)
                                                        .arg(RecordingPrintSurface::PageHeight / 3),
                                                    QStringLiteral("end")}));
        QCOMPARE(w->chartView()->chart(), shown);
        // One for the cancelled attempt and one for the accepted one. Both must have been opened
        // with the same settings.
        QCOMPARE(dialogs.shown().size(), 2);
        for (const test::ShownDialog& d : dialogs.shown()) {
            QCOMPARE(d.kind, test::DialogKind::Printer);
            QCOMPARE(d.flags, 12);
            QCOMPARE(d.copies, 1);
        }
        QVERIFY(w->dialog().PrinterDefault);
        QVERIFY(messages.shown().isEmpty());
    }

    void printedGraphReadsBack() {
        PdfPrintSurface pdf;
        // Starts the main window with the PDF surface as its printer. This has to come before
        // enterWorkedPlan, which types into the boxes of the current main window.
        startMain(&pdf);
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavAndWdrCum);
        QVERIFY(w);
        click(w, "cmbShowGraph");
        dialogs.nextPrintAccepted();
        click(w, "Command2");
        const QStringList pages = pdf.pages();
        QCOMPARE(pages.size(), 1);
        // The legends must be found as text on the page, so the chart can't have been printed as a
        // mere bitmap.
        for (const char* legend : {"Balance", "True Worth", "Deposits", "Withdrawals"})
            QVERIFY2(pages[0].contains(QLatin1String(legend)), legend);
    }

    // The chart's context menu: its values for a spreadsheet, on the clipboard or as CSV.
    void contextMenuGivesTheValues() {
        enterWorkedPlan();
        frmGraph* w = openFromMenu(GraphWindow::SavCum);
        QVERIFY(w);
        QCOMPARE(w->chartView()->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(w->chartView()->actions(),
                 (QList<QAction*>{w->copyValuesAction(), w->saveValuesAction()}));
        QCOMPARE(w->copyValuesAction()->text(), QStringLiteral("Copy values"));
        QCOMPARE(w->saveValuesAction()->text(), QStringLiteral("Save values as\u2026"));
        // There are no values to copy until a chart has been drawn.
        QVERIFY(!w->copyValuesAction()->isEnabled());
        // Unticks True Worth, so the table must hold the drawn series only and not all of the
        // window's data.
        click(w, "chbTrueWorth");
        click(w, "cmbShowGraph");
        QVERIFY(w->copyValuesAction()->isEnabled());

        w->copyValuesAction()->trigger();
        // Every row ends with a line break, the last one too, so the split leaves an empty element
        // at the end.
        const QStringList rows = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(rows.size(), 21 + 2); // heading, 21 points, and the end of the last row
        QCOMPARE(rows[0], QStringLiteral("Year\tBalance\tTotal Deposits"));
        QCOMPARE(rows[1], QStringLiteral("0\t10000.00\t0.00"));
        // Row 0 is the heading and row 1 is year 0, so row 20 holds year 19. Section 1 is the
        // Balance column, after the year.
        QCOMPARE(rows[20].section(QLatin1Char('\t'), 1, 1),
                 QString::number(cell(ps.BalYr, 19), 'f', 2));

        // The chosen extension is replaced by the one of the selected file type: values.txt is
        // written as values.csv.
        dialogs.nextSaveReturns(path(QStringLiteral("values.txt")));
        w->saveValuesAction()->trigger();
        const QByteArray csv = readFile(path(QStringLiteral("values.csv")));
        QVERIFY2(csv.startsWith("Year,Balance,Total Deposits\r\n0,10000.00,0.00\r\n"),
                 csv.left(80).constData());
        // One heading and 21 points, each ended by a carriage return and line feed.
        QCOMPARE(csv.count("\r\n"), 22);
        // Here a cancel is raised as an error, so it can be told apart from an empty name and be
        // passed over without a message.
        QVERIFY(dialogs.shown().last().cancelError);
        QCOMPARE(dialogs.shown().last().filter,
                 QStringLiteral("CSV files|*.csv|Excel workbooks|*.xlsx"));

        // The second choice: the same table as a workbook.
        dialogs.nextSaveReturns(path(QStringLiteral("values")), 2);
        w->saveValuesAction()->trigger();
        // An xlsx workbook is a ZIP archive, which starts with these four bytes. The content is
        // not examined further.
        QVERIFY(readFile(path(QStringLiteral("values.xlsx"))).startsWith("PK\x03\x04"));
        QVERIFY(messages.shown().isEmpty());

        // A cancelled CSV dialog is silent.
        dialogs.nextSaveCancelled();
        w->saveValuesAction()->trigger();
        QVERIFY(messages.shown().isEmpty());
    }

    // Every control of every window, Tab after Tab: each button and box is reached.
    void tabReachesEveryControl_data() {
        QTest::addColumn<GraphWindow>("window");
        for (GraphWindow which : kGraphWindows)
            QTest::newRow(graphWindowTable(which).name.data()) << which;
    }
    void tabReachesEveryControl() {
        QFETCH(GraphWindow, window);
        frmGraph* w = openFromMenu(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QSet<QWidget*> reached;
        // The chain is circular, so extra steps only go round again. If a window ever has more
        // stops than this loop has steps, the count must grow. The focused control is recorded
        // before each Tab, which includes the one that has the focus at the start.
        for (int i = 0; i < 40; ++i) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // The two option buttons are one stop of the chain; the arrow keys move between
            // them.
            if (qobject_cast<QRadioButton*>(b)) continue;
            QVERIFY2(reached.contains(b), qPrintable(b->objectName()));
        }
        // Either option button will do, as the checked one normally takes the focus for the pair.
        QVERIFY(reached.contains(w->findChild<QRadioButton*>("opbPatterned")) ||
                reached.contains(w->findChild<QRadioButton*>("opbSolid")));
        // The chart must be a stop as well: its context menu and Enter for Show can then be used
        // from the keyboard.
        QVERIFY(reached.contains(w->chartView()));
    }
};

// Provides main(), with the QApplication that widgets need, and runs the private slots as tests,
// pairing each with its _data slot. Because the Q_OBJECT class is defined in a .cpp file, its
// generated moc code has to be included after it, at the end.
QTEST_MAIN(frmGraphTest)
#include "frmGraphTest.moc"
