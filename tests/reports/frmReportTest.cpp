// SPDX-License-Identifier: GPL-3.0-or-later
// The report window as a person uses it: F5 and F6 on the main screen, the window's own report
// buttons, a failed projection, printing (recorded, and read back from a real PDF), saving and
// appending text files with the file-name rule and the file errors, and F1 on every control.
#include "frmReport.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "FileErrors.h"
#include "FileSizeLimit.h"
#include "Messages.h"
#include "NamelessSaveDialog.h"
#include "PdfPrintSurface.h"
#include "PlanState.h"
#include "ReportCommands.h"
#include "ReportEntries.h"
#include "ReportLines.h"
#include "ReportOutput.h"
#include "WindowTest.h"
#include "frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace nestwise;
using nestwise::test::NamelessSaveDialog;
using nestwise::test::PdfPrintSurface;
using nestwise::test::WindowTest;

namespace {

// The macro has to expand to a plain string literal, because QStringLiteral prefixes it at compile
// time. Case folders sit directly below this directory. Each one a test enters must hold an
// estimates.rpe, and report-worked-plan also holds savings.txt and withdrawal.txt as the expected
// output files.
const QString kDataDir = QStringLiteral(NESTWISE_REPORTS_DATA_DIR);

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file
// and an empty one look different in a failed comparison. The file is opened without text mode,
// which keeps CR LF pairs visible to the byte comparisons.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

// Replaces whatever the file held. A short write counts as failure, so a test cannot go on with
// half of its starting content. Without text mode the CR LF in the caller's bytes goes to disk
// unchanged.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Drives the report window through the main window, with scripted dialogs, recorded messages and a
// recording printer standing in for the real ones. A typical test enters a saved case, runs a
// report command, queues the next dialog's answer, clicks a button, then checks the list, the
// files, the messages or ps.Prompt. The queueing has to come before the click, because the click
// runs the whole command, dialog included. The plan state and the temporary folder are renewed for
// each test, so the checks on a folder's full contents start from an empty one.
class frmReportTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;

    void install(frmMain& window) override { installReports(window.site()); }
    // Assigning the new folder destroys the previous test's QTemporaryDir, which removes its files
    // from disk. ps is reset as well, so a Prompt left by an earlier failure cannot satisfy or
    // spoil a later check.
    void beforeEach() override {
        InitPlanState(ps);
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }

    // Takes the name of a folder under kDataDir and types its estimates into the main window that
    // exists at that moment. A test that calls startMain itself must therefore do so first. The
    // function returns void because the QVERIFY macros leave with a bare return.
    void enterCase(const QString& caseFolder) {
        std::string error;
        const Estimates estimates = test::readCaseEstimates(
            (kDataDir + QLatin1Char('/') + caseFolder + QStringLiteral("/estimates.rpe"))
                .toStdString(),
            error);
        QVERIFY2(error.empty(), error.c_str());
        test::enter(estimates, *main);
    }

    // Gives null while no report window exists. The search works because the window is a child of
    // the main window and carries this object name; changing either one breaks the lookup in
    // nearly the whole suite.
    frmReport* reportWindow() const {
        return main->findChild<frmReport*>(QStringLiteral("frmReport"));
    }

    // Runs a main-screen report command as the menu item (or its key) does, and waits for the
    // report window to take the activation.
    frmReport* runReport(const char* actionName) {
        // The trigger runs the command before it returns, so the window can be looked up on the
        // next line.
        main->action(QString::fromLatin1(actionName))->trigger();
        frmReport* window = reportWindow();
        // Null stands for two outcomes: no window was made, or it did not become active in time.
        // Callers check the result before using it. Waiting here matters because later key presses
        // and focus checks depend on which window is active.
        if (window && !QTest::qWaitForWindowActive(window)) return nullptr;
        return window;
    }

    // Rebuilds the report from ps and the main screen as they stand at the time of the call. Call
    // it after the report has run and before an entry is changed, or it will describe a different
    // plan from the one in the window.
    QStringList expectedSavings() {
        return reportItems(BuildSavingsReport(ps, savingsReportTexts(main->screen())));
    }
    QStringList expectedWithdrawal() {
        return reportItems(BuildWithdrawalReport(ps, withdrawalReportTexts(main->screen())));
    }

    // Sends a mouse click to the button, so a disabled button would not react as it would to a
    // direct call. The events left in the queue are then delivered, letting the window settle
    // before the caller checks it. An unknown name fails with that name as the message.
    void click(frmReport* window, const char* buttonName) {
        QPushButton* b = window->button(QString::fromLatin1(buttonName));
        QVERIFY2(b, buttonName);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Only builds the name; nothing is created, and a subfolder in it may be missing. An empty
    // argument gives the test folder itself, which fileNamesFollowTheRule uses.
    QString path(const QString& relative) const { return folder->filePath(relative); }

private Q_SLOTS:
    void windowLooksAsLaidOut() {
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Savings and Withdrawal Reports"));
        // A widget with a parent is normally drawn inside it. The report must be a top-level
        // window and still belong to the main window, which owns it and through which
        // reportWindow() finds it.
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), main.get());
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(window->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(window->pos(), QPoint(3, 20));

        // Places are x, y, width and height inside the window. The buttons stand in one row with 7
        // pixels between them: Print ends at 8 + 89 = 97 and Save starts at 104, Save ends at 201
        // and Append starts at 208.
        const struct {
            const char* name;
            const char* caption;
            QRect place;
        } buttons[] = {{"cmbPrint", "Print", {8, 0, 89, 41}},
                       {"cmbSave", "Save to text file", {104, 0, 97, 41}},
                       {"cmbAppend", "Append to existing file", {208, 0, 97, 41}},
                       {"cmbWdrRpt", "Withdrawal Report", {312, 0, 97, 41}},
                       {"cmbSavRpt", "Savings Report", {416, 0, 97, 41}}};
        for (const auto& b : buttons) {
            QPushButton* button = window->button(QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->accessibleName(), QString::fromLatin1(b.caption));
            QCOMPARE(button->text(), QString::fromLatin1(b.caption));
            QCOMPARE(button->geometry(), b.place);
            QVERIFY(button->font().bold());
            // The caption, wrapped between words, fits inside the button.
            const QFontMetrics metrics(button->font());
            // Measures the caption wrapped to the button's width less 4 pixels, which is 85 for
            // Print and 93 for the others. The height of 1000 is just room to wrap into. Wrapping
            // breaks between words, so a single word that is too long shows up as a width beyond
            // the limit.
            const QRect need = metrics.boundingRect(QRect(0, 0, button->width() - 4, 1000),
                                                    Qt::TextWordWrap, button->text());
            QVERIFY2(need.width() < button->width() - 4, b.name);
            QVERIFY2(need.height() < button->height(), b.name);
        }

        QListWidget* list = window->lstReport();
        QCOMPARE(list->objectName(), QStringLiteral("lstReport"));
        QCOMPARE(list->geometry(), QRect(8, 48, 625, 368));
        QVERIFY(window->rect().contains(list->geometry()));
        // QFontInfo describes the font really in use, while QFont holds the one asked for. The
        // check thus fails on a machine that substitutes another font for Liberation Mono. A fixed
        // pitch is what keeps the report's columns aligned.
        const QFontInfo font(list->font());
        QCOMPARE(font.family(), QStringLiteral("Liberation Mono"));
        QVERIFY(font.fixedPitch());
        QCOMPARE(list->font().pointSizeF(), 8.25);
        // The widest line of the report shows without scrolling sideways.
        const QFontMetrics metrics(list->font());
        // The comparison is with the viewport, which leaves out the list's frame and a visible
        // vertical scroll bar, so it measures the space the text really has.
        int widest = 0;
        for (const QString& line : window->items())
            widest = std::max(widest, metrics.horizontalAdvance(line));
        QVERIFY2(widest < list->viewport()->width(), qPrintable(QString::number(widest)));
    }

    // F5 and F6 fill the one report window; showing it again never makes a second one.
    void reportKeysShareOneWindow() {
        enterCase(QStringLiteral("report-worked-plan"));
        QTest::keyClick(main.get(), Qt::Key_F5);
        // QPointer turns null when the window is destroyed, which lets the end of this test check
        // for deletion without touching a dead object.
        QPointer<frmReport> window = reportWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->items(), expectedSavings());
        // A blank first line is a single space, not an empty string. An empty item marks the end
        // of the report for printing and saving, so an empty first item would make both produce
        // nothing.
        QCOMPARE(window->items().first(), QStringLiteral(" "));

        // The main window has to take the activation back first. Otherwise the wait after F6 would
        // succeed at once and would not show that the command brings the existing report window
        // forward.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_F6);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(main->findChildren<frmReport*>().size(), 1);
        QCOMPARE(reportWindow(), window.data());
        QCOMPARE(window->items(), expectedWithdrawal());

        // The keys work on the report window too.
        QTest::keyClick(window, Qt::Key_F5);
        QCOMPARE(window->items(), expectedSavings());

        window->close();
        // WA_DeleteOnClose deletes through a posted event, so close() alone leaves the object
        // alive. Sending the deferred deletes here makes the deletion happen before the check, and
        // the next command then has to build a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(runReport("mnuWithdrawalReport"));
        QCOMPARE(reportWindow()->items(), expectedWithdrawal());
        QVERIFY(messages.shown().isEmpty());
    }

    void windowButtonsSwitchReports() {
        enterCase(QStringLiteral("report-varied-weekly"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        click(window, "cmbWdrRpt");
        QCOMPARE(window->items(), expectedWithdrawal());
        // expectedWithdrawal() comes from the report builder itself, so it cannot catch a change
        // of wording. This literal fourth line does, and it also shows that the case's choice of
        // taxed investments reached the report.
        QCOMPARE(window->items().at(3), QStringLiteral("You selected taxed investments as your "
                                                       "type of savings.  Therefore, taxes are"));
        click(window, "cmbSavRpt");
        QCOMPARE(window->items(), expectedSavings());
        QCOMPARE(main->findChildren<frmReport*>().size(), 1);
    }

    // A report asked for while an entry is invalid shows the projection's message, puts the
    // focus on the entry on the main screen, and leaves the window's report as it was.
    void failedProjectionKeepsTheReport_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The rows use entries from different stages of the plan and different kinds of error:
        // "2x" is not a number, while "0.5" is a number below the accepted range.
        QTest::newRow("withdrawal button, years of saving") << "cmbWdrRpt"
                                                            << "txtYrs"
                                                            << "2x" << qs(msg::kInvalidYears);
        QTest::newRow("savings button, retirement interest") << "cmbSavRpt"
                                                             << "txtRInt"
                                                             << "0.5" << qs(msg::kPercentBelowOne);
    }
    void failedProjectionKeepsTheReport() {
        QFETCH(QString, button);
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // Taken while the entries are still valid, so it holds a complete savings report to
        // compare with after the failure.
        const QStringList before = window->items();

        QLineEdit* box = main->findChild<QLineEdit*>(boxName);
        QVERIFY(box);
        box->setText(typed);
        click(window, qPrintable(button));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(window->items(), before);
        // Focus is reported for the active window, so the check on the entry has to wait until the
        // main window has taken over from the report window.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(qs(ps.Prompt), message);
    }

    void failedProjectionOpensNoWindow() {
        enterCase(QStringLiteral("report-worked-plan"));
        main->box(Box::txtInt)->setText(QStringLiteral("abc"));
        // The action is triggered directly because runReport also gives null for a window that
        // exists but is not active. Here the test has to show that no window was made at all.
        main->action(QStringLiteral("mnuWithdrawalReport"))->trigger();
        QCOMPARE(messages.texts(), QStringList{qs(msg::kInvalidPercent)});
        QVERIFY(!reportWindow());
    }

    void printCancelledPrintsNothing() {
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        dialogs.nextPrintCancelled();
        click(window, "cmbPrint");
        // Even the closing "end" must be absent, so a cancelled dialog may not start a print job
        // and then finish it empty.
        QVERIFY(printer.operations().isEmpty());
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().flags, 12);
        QCOMPARE(dialogs.shown().first().copies, 1);
        QCOMPARE(dialogs.shown().first().ownerName, QStringLiteral("frmReport"));
        QVERIFY(window->textFileDialog().PrinterDefault);
        QVERIFY(messages.shown().isEmpty());
    }

    // 58 lines on the first page; each further page opens with two blank lines and carries up
    // to 56 report lines. Printing stops at the first empty item.
    void printPagesTheReport_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("pageBreaksAfter"); // report lines printed before a break
        QTest::newRow("one line") << 1 << QList<int>{};
        QTest::newRow("57 lines") << 57 << QList<int>{};
        QTest::newRow("58 lines") << 58 << QList<int>{58};
        QTest::newRow("three pages") << 140 << QList<int>{58, 114};
        QTest::newRow("exactly two full pages") << 114 << QList<int>{58, 114};
    }
    void printPagesTheReport() {
        QFETCH(int, lines);
        QFETCH(QList<int>, pageBreaksAfter);
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        ReportLines report;
        for (int i = 1; i <= lines; ++i)
            report.push_back("line " + std::to_string(i));
        // The empty item ends the report, and the line after it is there to be caught if printing
        // runs past that point.
        report.emplace_back("");
        report.emplace_back("after the end");
        window->setReport(report);

        dialogs.nextPrintAccepted();
        click(window, "cmbPrint");
        // Rebuilds the printer's record step by step. A break adds "newpage" and two lines holding
        // one space. For 58 lines the record is thus 58 lines, a new page, two blank lines and
        // "end".
        QStringList expected;
        int printed = 0;
        for (int i = 1; i <= lines; ++i) {
            expected << QStringLiteral("line:line %1").arg(i);
            if (pageBreaksAfter.contains(++printed))
                expected << QStringLiteral("newpage") << QStringLiteral("line: ")
                         << QStringLiteral("line: ");
        }
        expected << QStringLiteral("end");
        QCOMPARE(printer.operations(), expected);
    }

    // The worked plan saved for 32 years makes a savings report of exactly 58 lines: a full
    // first page, then a page holding only the two blank lines.
    void printedPagesReadBack() {
        PdfPrintSurface pdf;
        // Starts the main window again with the PDF surface as its printer. This has to come
        // before the entries are typed and the report is run, since both belong to the window in
        // place at the time.
        startMain(&pdf);
        enterCase(QStringLiteral("report-worked-plan"));
        main->box(Box::txtYrs)->setText(QStringLiteral("32"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        const QStringList report = window->items();
        // The rest of the test depends on this length. One line fewer would give a single page,
        // and one more would put text on the second page.
        QCOMPARE(report.size(), 58);

        dialogs.nextPrintAccepted();
        click(window, "cmbPrint");
        const QStringList pages = pdf.pages(6);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages[1].trimmed().isEmpty(), qPrintable(pages[1]));

        // Page one: the report's lines in order, each at its own columns behind the margin.
        QStringList page = pages[0].split(QLatin1Char('\n'));
        // Empty lines above and below the text come from the page's layout and not from the
        // report, so both ends are trimmed before lines are counted.
        while (!page.isEmpty() && page.last().trimmed().isEmpty())
            page.removeLast();
        while (!page.isEmpty() && page.first().trimmed().isEmpty())
            page.removeFirst();
        // The first report line is blank, so the page's text starts at the second one.
        QCOMPARE(page.size(), 57);
        // The margin: the indentation of the lines that start in column 1.
        qsizetype margin = 1000;
        // For each line this finds the column of its first visible character and keeps the
        // smallest. If one line starts at column 6 and another at 9, the margin is 6 and the
        // second keeps its own 3 spaces. Blank lines are skipped because they have no first
        // character to look for.
        for (const QString& line : page)
            if (!line.trimmed().isEmpty())
                margin = std::min(margin, line.indexOf(line.trimmed().front()));
        // Spaces at the end of a line leave no mark on a printed page, so they are dropped on both
        // sides. Leading spaces stay, because they show that the columns are right.
        const auto rstripped = [](QString text) {
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            return text;
        };
        // The index is shifted by one because the report's blank first line was trimmed from the
        // page: page[0] is report[1], and page[56] is report[57], the last of the 58.
        for (int i = 0; i < page.size(); ++i)
            QCOMPARE(rstripped(page[i].mid(margin)), rstripped(report[i + 1]));
    }

    // The saved file is the report exactly as the golden file holds it: CR LF lines.
    void saveWritesTheReport() {
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // The name is given without an extension, and the file is expected as plan.txt.
        dialogs.nextSaveReturns(path(QStringLiteral("plan")));
        click(window, "cmbSave");
        const QByteArray golden =
            readFile(kDataDir + QStringLiteral("/report-worked-plan/savings.txt"));
        QCOMPARE(readFile(path(QStringLiteral("plan.txt"))), golden);
        QCOMPARE(dialogs.shown().size(), 1);
        const auto& shown = dialogs.shown().first();
        QCOMPARE(shown.kind, test::DialogKind::Save);
        QCOMPARE(shown.title,
                 QStringLiteral("Select folder and enter name for your report text file."));
        QCOMPARE(shown.filter, QStringLiteral("Text files|*.txt"));
        QVERIFY(shown.cancelError);

        // Saving again replaces the file: now it holds the withdrawal report alone.
        click(window, "cmbWdrRpt");
        dialogs.nextSaveReturns(path(QStringLiteral("plan.txt")));
        click(window, "cmbSave");
        // Equality with the withdrawal file alone shows that the old content was cut off. A longer
        // savings report left underneath would show as extra bytes at the end.
        QCOMPARE(readFile(path(QStringLiteral("plan.txt"))),
                 readFile(kDataDir + QStringLiteral("/report-worked-plan/withdrawal.txt")));
        QVERIFY(messages.shown().isEmpty());
        // Listing the whole folder also catches a stray "plan", a doubled extension or a working
        // file left behind by the second save.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"plan.txt"});
    }

    void appendAddsAfterWhatIsThere() {
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // The report's bytes as a file should hold them. The appends below are checked against
        // copies of this with nothing in between, so an added separator or a dropped final line
        // end would fail.
        const QByteArray report = reportFileText(window->items());

        // A missing file is made; the next append adds a second copy after the first.
        dialogs.nextSaveReturns(path(QStringLiteral("log")));
        click(window, "cmbAppend");
        dialogs.nextSaveReturns(path(QStringLiteral("log.txt")));
        click(window, "cmbAppend");
        QCOMPARE(readFile(path(QStringLiteral("log.txt"))), report + report);
        QCOMPARE(dialogs.shown().first().title,
                 QStringLiteral("Select folder and file to append your report text file."));
        QVERIFY(dialogs.shown().first().cancelError);

        // Whatever the file held stays in front, byte for byte.
        const QByteArray notes("My notes\r\nabout the plan\r\n");
        QVERIFY(writeFile(path(QStringLiteral("notes.txt")), notes));
        dialogs.nextSaveReturns(path(QStringLiteral("notes.txt")));
        click(window, "cmbAppend");
        QCOMPARE(readFile(path(QStringLiteral("notes.txt"))), notes + report);
        QVERIFY(messages.shown().isEmpty());
    }

    // Save and append start on the name of the file last written, as it was written (with
    // its extension), and on no name after a failure.
    void dialogsStartOnTheFileWritten() {
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // Reads the name the latest dialog was opened with, not the one it returned. It therefore
        // has to be called after the click that shows the dialog.
        auto startedOn = [this] { return dialogs.shown().last().fileName; };
        dialogs.nextSaveReturns(path(QStringLiteral("report")));
        click(window, "cmbSave");
        QCOMPARE(startedOn(), QString());
        dialogs.nextSaveReturns(path(QStringLiteral("log.old")));
        click(window, "cmbAppend");
        // The dialog that returned log.old had opened on report.txt, the file written by the save
        // before it. The next one opens on log.txt, because the name kept is the one written and
        // not the one chosen.
        QCOMPARE(startedOn(), path(QStringLiteral("report.txt")));
        dialogs.nextSaveReturns(path(QStringLiteral("gone/log")));
        click(window, "cmbAppend");
        QCOMPARE(startedOn(), path(QStringLiteral("log.txt")));
        // A cancelled dialog is enough to see the starting name. The append into the missing
        // folder failed just before, so the name log.txt must be gone by now.
        dialogs.nextSaveCancelled();
        click(window, "cmbSave");
        QCOMPARE(startedOn(), QString());
        QCOMPARE(messages.texts().size(), 1); // the missing folder
    }

    // Save and append write where the chosen name says, cut at its first period.
    void fileNamesFollowTheRule_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // Both buttons get the same rows because they share the rule. "my.report.old" is cut to
        // "my" and becomes my.txt. In "v1.2/annual.report.rtf" the period in the folder does not
        // count, so the result is v1.2/annual.txt.
        for (const char* button : {"cmbSave", "cmbAppend"}) {
            const QString b = QString::fromLatin1(button);
            QTest::addRow("%s, no period", button) << b << "report"
                                                   << "report.txt";
            QTest::addRow("%s, two periods", button) << b << "my.report.old"
                                                     << "my.txt";
            QTest::addRow("%s, own extension", button) << b << "report.txt"
                                                       << "report.txt";
            QTest::addRow("%s, period in folder", button) << b << "v1.2/report"
                                                          << "v1.2/report.txt";
            QTest::addRow("%s, periods in both", button) << b << "v1.2/annual.report.rtf"
                                                         << "v1.2/annual.txt";
        }
    }
    void fileNamesFollowTheRule() {
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // The folder is made for every row, since writing into a missing one is an error of its
        // own. Its name contains a period on purpose.
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("v1.2")));
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuWithdrawalReport");
        QVERIFY(window);
        dialogs.nextSaveReturns(path(chosen));
        click(window, qPrintable(button));
        QCOMPARE(readFile(path(written)), reportFileText(window->items()));
        // Collects the files of both folders with their relative names. A single entry shows that
        // nothing landed elsewhere, for example in a v1.txt made by cutting at the folder's
        // period.
        QStringList files;
        for (const QString& sub : {QString(), QStringLiteral("v1.2")})
            for (const QString& f : QDir(path(sub)).entryList(QDir::Files))
                files << (sub.isEmpty() ? f : sub + QLatin1Char('/') + f);
        QCOMPARE(files, QStringList{written});
        QVERIFY(messages.shown().isEmpty());
    }

    // The file ends at the first empty item of the list.
    void fileStopsAtTheFirstEmptyItem() {
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // The single space is a real blank line and is written as a space with CR LF. The empty
        // string is the end mark, so the item after it must not reach the file.
        window->setReport({" ", "first", "", "never written"});
        dialogs.nextSaveReturns(path(QStringLiteral("short")));
        click(window, "cmbSave");
        QCOMPARE(readFile(path(QStringLiteral("short.txt"))), QByteArray(" \r\nfirst\r\n"));
    }

    void cancelIsSilent_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "cmbSave";
        QTest::newRow("append") << "cmbAppend";
    }
    void cancelIsSilent() {
        QFETCH(QString, button);
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        dialogs.nextSaveCancelled();
        click(window, qPrintable(button));
        QVERIFY(messages.shown().isEmpty());
        QVERIFY(QDir(folder->path()).isEmpty());
        // Cancelling is not an error, so it must leave no message in Prompt, unlike the failures
        // in fileErrorsAreReported.
        QVERIFY(ps.Prompt.empty());
    }

    // A file that cannot be written gives the error report, kept in Prompt; what was there
    // before stays as it was and the window keeps its report.
    void fileErrorsAreReported_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        // The comparison is exact: two spaces stand before the number, and the line breaks are
        // line feed first, then carriage return, the reverse of the order used in the report
        // files.
        const QString missing =
            QStringLiteral("Error number  76 was encountered.\n\rError Message:\n\rPath not found");
        const QString folderInTheWay = QStringLiteral(
            "Error number  75 was encountered.\n\rError Message:\n\rPath/File access error");
        QTest::newRow("save into a missing folder") << "cmbSave"
                                                    << "gone/report" << missing;
        QTest::newRow("append into a missing folder") << "cmbAppend"
                                                      << "gone/report" << missing;
        QTest::newRow("save onto a folder") << "cmbSave"
                                            << "taken" << folderInTheWay;
    }
    void fileErrorsAreReported() {
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        // A folder named taken.txt is made because the chosen name "taken" gets that extension.
        // The save then meets a folder where its file should go.
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("taken.txt")));
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        const QStringList before = window->items();
        dialogs.nextSaveReturns(path(chosen));
        click(window, qPrintable(button));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(qs(ps.Prompt), message);
        QCOMPARE(window->items(), before);
        // The folder must survive the failed save, and the missing folder must not have been
        // created to make the write succeed.
        QVERIFY(QFileInfo(path(QStringLiteral("taken.txt"))).isDir());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("gone"))));
    }

    // An append that fails midway, on a disk that fills up, takes back what it wrote: the file
    // it added to is byte for byte as before, and a file it made is gone again.
    void failedAppendLeavesNoTrace_data() {
        QTest::addColumn<QByteArray>("before"); // empty: no file there yet
        QTest::newRow("existing file") << QByteArray("My notes\r\nabout the plan\r\n");
        QTest::newRow("new file") << QByteArray();
    }
    void failedAppendLeavesNoTrace() {
        QFETCH(QByteArray, before);
        const QString target = path(QStringLiteral("notes.txt"));
        // An empty value means that no file is made, so the append has to create notes.txt itself
        // and remove it again after the failure.
        if (!before.isEmpty()) QVERIFY(writeFile(target, before));
        enterCase(QStringLiteral("report-worked-plan"));
        frmReport* window = runReport("mnuWithdrawalReport");
        QVERIFY(window);
        // The limit below leaves room for 1024 bytes of the report. Requiring more than twice that
        // makes sure the write cannot finish before it reaches the limit.
        QVERIFY(reportFileText(window->items()).size() > 2048);
        dialogs.nextSaveReturns(path(QStringLiteral("notes")));
        {
            // With the 26 bytes of notes the limit is 1050; for a new file it is 1024. The inner
            // block ends the limit's lifetime right after the click, before the checks that
            // follow.
            const test::FileSizeLimit disk(before.size() + 1024);
            click(window, "cmbAppend");
        }
        const QString full =
            QStringLiteral("Error number  61 was encountered.\n\rError Message:\n\rDisk full");
        QCOMPARE(messages.texts(), QStringList{full});
        QCOMPARE(qs(ps.Prompt), full);
        // For a new file the folder must be empty again. An empty notes.txt left behind would fail
        // here, although it holds no report text.
        if (before.isEmpty())
            QVERIFY(QDir(folder->path()).isEmpty());
        else
            QCOMPARE(readFile(target), before);
    }

    // A dialog that hands back no name, without a cancel, writes nothing and says so.
    void emptyNameIsRefused() {
        // A plain pointer for looking at the dialog, which belongs to whoever receives it from the
        // factory. It may be used only while that owner keeps the dialog alive.
        NamelessSaveDialog* nameless = nullptr;
        startMain(&printer, [&](QWidget* owner) -> std::unique_ptr<CommonDialog> {
            // Just the report window gets the nameless dialog; other owners get the usual scripted
            // one. The choice is made by object name, so the report window must have its name set
            // before it asks for a dialog.
            if (owner && owner->objectName() == QStringLiteral("frmReport")) {
                auto d = std::make_unique<NamelessSaveDialog>();
                nameless = d.get();
                return d;
            }
            return dialogs.factory()(owner);
        });
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // Shows that the report window took its dialog from this factory, and guards the use of
        // the pointer below.
        QVERIFY(nameless);
        click(window, "cmbSave");
        click(window, "cmbAppend");
        // Both buttons must have reached the dialog. Together with the two messages this shows
        // that the refusal comes after the dialog returns, once per click.
        QCOMPARE(nameless->saves, 2);
        QCOMPARE(messages.texts(), (QStringList{"No file name entered", "No file name entered"}));
        QVERIFY(QDir(folder->path()).isEmpty());
    }

    void helpOnEveryControl_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("context");
        // Numbers run in tens from 710 in the order of the buttons, then the list, with 700 for
        // the window as a whole. A new control needs a row here and a topic in the help page.
        QTest::newRow("cmbPrint") << "cmbPrint" << 710;
        QTest::newRow("cmbSave") << "cmbSave" << 720;
        QTest::newRow("cmbAppend") << "cmbAppend" << 730;
        QTest::newRow("cmbWdrRpt") << "cmbWdrRpt" << 740;
        QTest::newRow("cmbSavRpt") << "cmbSavRpt" << 750;
        QTest::newRow("lstReport") << "lstReport" << 760;
        QTest::newRow("the window") << "frmReport" << 700;
    }
    void helpOnEveryControl() {
        QFETCH(QString, control);
        QFETCH(int, context);
        enterCase(QStringLiteral("report-zero-years"));
        frmReport* window = runReport("mnuSavingsReport");
        QVERIFY(window);
        // findChild looks among a widget's descendants and would not find the window itself, so
        // that row is handled by comparing names.
        QWidget* target =
            control == window->objectName() ? window : window->findChild<QWidget*>(control);
        QVERIFY(target);
        pressF1On(window, target);
        QCOMPARE(dialogs.helpRequests().size(), 1);
        QCOMPARE(dialogs.helpRequests().first(),
                 (test::HelpRequest{QStringLiteral("Nestwise.Hlp"), kHelpContext, context}));

        // The help file has a topic under that number.
        const QByteArray help = readFile(QStringLiteral(NESTWISE_HELP_DIR "/400-reports.html"));
        // The anchor must appear in the page in exactly this form, such as <a name="710"></a>.
        // Renumbering a control therefore means changing the window, this table and the help page
        // together.
        QVERIFY(help.contains(QStringLiteral("<a name=\"%1\"></a>").arg(context).toUtf8()));
    }
};

// Supplies main() with an application object and runs the private slots as tests, calling a
// matching _data function first where there is one. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(frmReportTest)
#include "frmReportTest.moc"
