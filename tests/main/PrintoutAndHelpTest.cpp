// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen printout read back from a real PDF, and help: F1, Help Topics, About and a
// missing help file.
#include "ContextHelp.h"
#include "EngineText.h"
#include "HelpViewer.h"
#include "MainPrintout.h"
#include "Messages.h"
#include "PdfPrintSurface.h"
#include "StrangeFiles.h"
#include "WindowTest.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace nestwise;
using namespace nestwise::test;

// Runs Print and the help commands through the main window, and tests the printout rules and the
// help viewer on their own as well. A print test scripts the dialog's answer, triggers the command
// and then finds each value on the page by its label. The window's help tests read the requests
// recorded by the scripted dialogs. The viewer's tests build a HelpViewer with its own message
// recorder and look into the real window and the real help file.
class PrintoutAndHelpTest : public WindowTest {
    Q_OBJECT

    // The printed page as text lines, read back from the PDF with exact columns.
    QStringList printPage(PdfPrintSurface& pdf) {
        // The answer has to be scripted first, because the command asks for it while trigger() is
        // still running.
        dialogs.nextPrintAccepted();
        trigger("Print");
        const QStringList pages = pdf.pages(6);
        // An empty list fails the caller's size check, which comes before it reads a line by
        // number.
        if (pages.isEmpty()) return {};
        QStringList l = pages.first().split(QLatin1Char('\n'));
        // Blank lines at the foot are dropped so that the line count ends at the last line with
        // text. Blank lines in between stay, since the test checks them by position.
        while (!l.isEmpty() && l.last().trimmed().isEmpty())
            l.removeLast();
        return l;
    }
    // Takes the first line that begins with the label and reads from the value column, counted
    // from where the label starts. With the label at index 5 and values at column 26, reading
    // starts at index 30. The match is case sensitive, so "Retirement Tax Rate" does not stop at
    // the "Pre-retirement" line.
    static QString valueOf(const QStringList& page, const QString& label) {
        for (const QString& line : page)
            if (line.trimmed().startsWith(label))
                return line.mid(line.indexOf(label) + kPrintoutValueColumn - 1).trimmed();
        // A text of its own tells a label that was not printed from one printed with an empty
        // value.
        return QStringLiteral("<missing>");
    }

private Q_SLOTS:
    void printoutByPlanType_data() {
        QTest::addColumn<QString>("planType");
        QTest::addColumn<QString>("preTax");
        QTest::addColumn<QString>("retTax");
        // The test types no retirement tax rate, so the 30% here is the rate the window starts
        // with.
        QTest::newRow("tax deferred") << qs(kTaxDeferred) << "N/A"
                                      << "30%";
        QTest::newRow("not taxed") << qs(kNotTaxed) << "N/A"
                                   << "N/A";
        QTest::newRow("fully taxed") << qs(kFullyTaxed) << "25%"
                                     << "30%";
    }
    void printoutByPlanType() {
        QFETCH(QString, planType);
        PdfPrintSurface pdf;
        // This comes before the choices and entries, which have to land in the window that prints
        // to this PDF.
        startMain(&pdf);
        choose(Combo::comType, planType);
        // Only the fully taxed plan switches this box on; for the other two plan types the page
        // must say N/A instead.
        if (box(Box::txtTax)->isEnabled()) set(Box::txtTax, QStringLiteral("25"));
        set(Box::txtBal, QStringLiteral("1000"));
        set(Box::txtDep, QStringLiteral("Varied"));
        set(Box::txtYDI, QString());
        // Boxes that say Varied need their figures in these lists before Print runs the
        // computation. The yearly increase was emptied above because a varied deposit together
        // with an increase is refused.
        ps.DepVarList[1] = "            100  2";
        ps.IntVarList[1] = "              6  2";
        set(Box::txtInt, QStringLiteral("Varied"));
        set(Box::txtYrs, QStringLiteral("2"));
        set(Box::txtRYrs, QStringLiteral("10"));
        const QStringList page = printPage(pdf);
        // A failed compare leaves the test here, so the fixed line numbers below, up to 22, cannot
        // run past the end of the list.
        QCOMPARE(page.size(), 28);
        // Columns are measured from where the labels start on the page.
        const qsizetype left = page[4].indexOf(QStringLiteral("Type of Savings"));
        // Offsets count from 0 where print columns count from 1, so 29 and 5 mean columns 30 and
        // 6.
        QCOMPARE(page[0].indexOf(QStringLiteral("MAIN SCREEN")) - left, 29);
        QCOMPARE(page[2].indexOf(QStringLiteral("ESTIMATES")) - left, 5);
        QCOMPARE(page[21].indexOf(QStringLiteral("RESULTS")) - left, 5);
        // A line added or lost further up would move these gaps, even if each label were still
        // found.
        for (int blank : {1, 3, 7, 11, 15, 19, 20, 22})
            QCOMPARE(page[blank].trimmed(), QString());
        // QTEST looks up the expected value in the data table by column name, which is why preTax
        // and retTax are not fetched above.
        QTEST(valueOf(page, QStringLiteral("Pre-retirement Tax Rate")), "preTax");
        QTEST(valueOf(page, QStringLiteral("Retirement Tax Rate")), "retTax");
        QCOMPARE(valueOf(page, QStringLiteral("Current Balance")), QStringLiteral("$1,000.00"));
        QCOMPARE(valueOf(page, QStringLiteral("Deposit Amount")), QStringLiteral("Varied"));
        // The percent sign follows whatever the interest box holds, even a word.
        QCOMPARE(valueOf(page, QStringLiteral("Pre-retirement Int. Rate")),
                 QStringLiteral("Varied%"));
        QCOMPARE(valueOf(page, QStringLiteral("Type of Savings")), planType);
        // The test leaves the frequency alone; 12 is the window's starting choice.
        QCOMPARE(valueOf(page, QStringLiteral("Deposits per Year")), QStringLiteral("12"));
        // The results are computed before printing and printed as the boxes show them.
        QCOMPARE(valueOf(page, QStringLiteral("Balance for Retirement")),
                 box(Box::txtEndBal)->text());
        // Two empty texts would pass the compare above, so the box must also be shown to hold a
        // figure.
        QVERIFY(!box(Box::txtEndBal)->text().isEmpty());
        // Every value starts at column 26.
        QCOMPARE(page[4].indexOf(planType) - left, kPrintoutValueColumn - 1);
    }

    // The lines come from the screen's fields alone: the same rules without a window.
    void printoutLinesFromTheFields_data() {
        QTest::addColumn<QString>("planType");
        QTest::addColumn<QString>("preTax");
        QTest::addColumn<QString>("retTax");
        QTest::newRow("tax deferred") << qs(kTaxDeferred) << "N/A"
                                      << "30%";
        QTest::newRow("not taxed") << qs(kNotTaxed) << "N/A"
                                   << "N/A";
        QTest::newRow("fully taxed") << qs(kFullyTaxed) << "25%"
                                     << "30%";
    }
    void printoutLinesFromTheFields() {
        QFETCH(QString, planType);
        QFETCH(QString, preTax);
        QFETCH(QString, retTax);
        PlanState plan;
        InMemoryScreen screen(plan);
        screen.select(Combo::comType, planType.toStdString());
        screen.setText(Box::txtBal, "1000");
        // The rates are entered for each plan type, so N/A has to come from the type chosen and
        // not from an empty box.
        screen.setText(Box::txtTax, "25");
        screen.setText(Box::txtRTax, "30");
        // This figure could not come from the other entries. Finding it in the lines shows that
        // the result is copied from the screen and not computed again.
        screen.setText(Box::txtEndBal, "$9.99");
        const std::vector<PrintoutLine> lines = mainPrintoutLines(screen);
        // The same count as on the PDF page: headings and blank lines are part of the list.
        QCOMPARE(lines.size(), std::size_t(28));
        auto value = [&](const char* label) {
            // Lines without a value are passed over, so a heading cannot be taken for a label.
            for (const PrintoutLine& line : lines)
                if (line.hasValue && line.label == QLatin1String(label)) return line.value;
            return QStringLiteral("<missing>");
        };
        QCOMPARE(value("Type of Savings"), planType);
        QCOMPARE(value("Current Balance"), QStringLiteral("$1,000.00"));
        QCOMPARE(value("Pre-retirement Tax Rate"), preTax);
        QCOMPARE(value("Retirement Tax Rate"), retTax);
        QCOMPARE(value("Deposits per Year"), QStringLiteral("12"));
        QCOMPARE(value("Balance for Retirement"), QStringLiteral("$9.99"));
    }

    // Plain and already formatted amounts come out in one form, 1000 as $1,000.00 and $1,200 as
    // $1,200.00. A word goes through unchanged, and an empty box stays empty where $0.00 would
    // claim a balance.
    void emptyBalancePrintsNothing() {
        QCOMPARE(printedAmount(QString()), QString());
        QCOMPARE(printedAmount(QStringLiteral("1000")), QStringLiteral("$1,000.00"));
        QCOMPARE(printedAmount(QStringLiteral("$1,200")), QStringLiteral("$1,200.00"));
        QCOMPARE(printedAmount(QStringLiteral("Varied")), QStringLiteral("Varied"));
    }

    // A cancelled dialog ends Print silently, while a failed check ends it with a message. The
    // cancel goes first, so the list of exactly one message at the end also counts against it.
    void cancelOrFailedCheckPrintsNothing() {
        dialogs.nextPrintCancelled();
        trigger("Print");
        QVERIFY(printer.operations().isEmpty());
        QVERIFY(messages.shown().isEmpty());
        set(Box::txtYrs, QStringLiteral("abc"));
        // With the dialog accepted this time, only the check of the years can have kept the
        // recorder empty.
        dialogs.nextPrintAccepted();
        trigger("Print");
        QVERIFY(printer.operations().isEmpty());
        QCOMPARE(messages.texts(), QStringList{qs(msg::kInvalidYears)});
        QCOMPARE(dialogs.shown().last().flags, 12);
    }

    void f1OpensTheTopicOfTheFocusedBox() {
        // Keyboard focus is given only inside an active window. Without this wait setFocus() may
        // not take effect before F1 arrives.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        box(Box::txtBal)->setFocus();
        QTest::keyClick(box(Box::txtBal), Qt::Key_F1);
        combo(Combo::comFreq)->setFocus();
        QTest::keyClick(combo(Combo::comFreq), Qt::Key_F1);
        QCOMPARE(dialogs.helpRequests().size(), 2);
        QCOMPARE(dialogs.helpRequests()[0].helpFile, QStringLiteral("Nestwise.Hlp"));
        // The number belongs to the box that had the focus: 260 is the topic on the current
        // balance, and 280 below is the one for the frequency list.
        QCOMPARE(dialogs.helpRequests()[0].context, 260);
        QCOMPARE(dialogs.helpRequests()[0].command, kHelpContext);
        QCOMPARE(dialogs.helpRequests()[1].context, 280);
    }

    void f1OnAHighlightedMenuItem() {
        auto* menu = main->findChild<QMenu*>(QStringLiteral("ComputeResults"));
        QVERIFY(menu);
        // popup() returns at once where exec() would wait for a choice, so the test can go on to
        // highlight an item and press F1.
        menu->popup(QPoint(10, 10));
        menu->setActiveAction(main->action(QStringLiteral("ReqDepAmt")));
        QTest::keyClick(menu, Qt::Key_F1);
        // The menu is closed before the checks, because a failed one leaves the function and an
        // open popup would take the input of later tests.
        menu->hide();
        QCOMPARE(dialogs.helpRequests().size(), 1);
        QCOMPARE(dialogs.helpRequests()[0].context, 100);
    }

    void helpTopicsAndAbout() {
        trigger("Topics");
        QCOMPARE(dialogs.helpRequests().size(), 1);
        QCOMPARE(dialogs.helpRequests()[0].command, 3);
        trigger("About");
        QCOMPARE(messages.texts().size(), 1);
        const QString about = messages.texts().first();
        QVERIFY(about.startsWith(QStringLiteral("Nestwise version 2.1\n\r")));
        QVERIFY(about.endsWith(QStringLiteral("\n\r")));
        QVERIFY(about.contains(QStringLiteral("GNU General Public License, version 3 or later")));
        QVERIFY(about.contains(QStringLiteral("NO WARRANTY")));
        // Each pair contains one line feed, so equal counts prove that no line feed stands without
        // its carriage return.
        QCOMPARE(about.count(QStringLiteral("\n\r")), about.count(QLatin1Char('\n')));
    }

    void helpViewerOpensTopicsAndSurvivesAMissingFile() {
        // Hides the fixture's recorder of the same name, so that only this viewer's messages are
        // counted.
        ScriptedMessageBoxes messages;
        HelpViewer viewer(messages);
        viewer.show(QStringLiteral("NoSuchHelp.Hlp"), kHelpIndex, 0);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().first().contains(QStringLiteral("NoSuchHelp.Hlp")));
        // The failure is reported before any help window is made, so no empty one is left on the
        // screen.
        QVERIFY(!viewer.window());

        // The real help file, found where the program's data lives, has a topic for every
        // context number of the main screen.
        const QString path = HelpViewer::locate(kHelpFile);
        QVERIFY2(!path.isEmpty(), "the help file was not found");
        viewer.show(kHelpFile, kHelpContext, 260);
        QVERIFY(viewer.window() && viewer.window()->isVisible());
        auto* browser = viewer.window()->findChild<QTextBrowser*>();
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Current Balance")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // The file's own text is searched for the anchors, one for each number: context 260 needs
        // an anchor named 260. On a failure the message gives the number that has none.
        for (int context : {250, 260, 270, 280, 290, 300, 310, 320, 330, 340, 350, 370, 380, 400,
                            410, 420, 500, 30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130,
                            140, 150, 160, 170, 180, 190, 200, 210, 220, 240, 305, 307})
            QVERIFY2(html.contains(QStringLiteral("<a name=\"%1\">").arg(context)),
                     qPrintable(QString::number(context)));
        QVERIFY(html.contains(QStringLiteral("<a name=\"index\">")));
        // Still the one message about the missing file: showing the real topic added none.
        QVERIFY(messages.texts().size() == 1);
    }

    // A help file larger than any help is refused unread with the reason, and a pipe of the
    // help file's name is passed over: the viewer neither fills the memory nor waits.
    void helpViewerRefusesStrangeFiles() {
        QTemporaryDir dir;
        const QList<test::StrangeFile> files =
            test::makeStrangeFiles(dir.path(), QStringLiteral(".Hlp"));
        QVERIFY(!files.isEmpty());
        // The files are asked for by bare name, so the test moves into their directory. It moves
        // back before the checks, since a failed one would leave later tests in a directory that
        // is deleted with dir.
        const QString home = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        ScriptedMessageBoxes messages;
        HelpViewer viewer(messages);
        // The peak never falls, so only its growth past this point is charged to the viewer.
        const long peakBefore = test::peakMemoryMegabytes();
        // The order matters, as the expected messages below are compared in the same order.
        for (const char* name : {"huge.Hlp", "feeds.Hlp", "pipe.Hlp"})
            viewer.show(QString::fromLatin1(name), kHelpIndex, 0);
        const long grown = test::peakMemoryMegabytes() - peakBefore;
        QVERIFY(QDir::setCurrent(home));
        // Far below the gigabyte a whole read would take; the sanitizer build's own bookkeeping
        // of the viewer's first showing alone is some 35 MB.
        QVERIFY2(grown < 64, qPrintable(QStringLiteral("grew %1 MB").arg(grown)));
        const QString tooLarge = QStringLiteral(
            "The help file %1 could not be read, so no help can be shown.\n\rError number  6 was "
            "encountered.\n\rError Message:\n\rOverflow: the file is larger than 16 MB, more "
            "than the program reads");
        // The outer parentheses keep the commas of the braced list from splitting it into several
        // macro arguments.
        QCOMPARE(messages.texts(),
                 (QStringList{tooLarge.arg(QLatin1String("huge.Hlp")),
                              tooLarge.arg(QLatin1String("feeds.Hlp")),
                              QStringLiteral("The help file pipe.Hlp could not be found, so no "
                                             "help can be shown.")}));
        QVERIFY(!viewer.window());
    }

    // The viewer works like a small browser: the topics shown are its history, Contents goes
    // to the index, Find searches the text (going round once), and Escape closes it.
    void helpViewerHasHistoryContentsFindAndEscape() {
        ScriptedMessageBoxes messages;
        HelpViewer viewer(messages);
        QWidget owner;
        viewer.setOwner(&owner);
        viewer.show(kHelpFile, kHelpContext, 260);
        // The second topic goes to the same viewer, so 260 becomes history: Back has somewhere to
        // go and Forward does not yet.
        viewer.show(kHelpFile, kHelpContext, 270);
        QWidget* window = viewer.window();
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &owner);
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        QCOMPARE(browser->accessibleName(), QStringLiteral("Help text"));
        auto* back = window->findChild<QPushButton*>(QStringLiteral("cmbBack"));
        auto* forward = window->findChild<QPushButton*>(QStringLiteral("cmbForward"));
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        back->click();
        QCOMPARE(browser->source().fragment(), QStringLiteral("260"));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(browser->source().fragment(), QStringLiteral("270"));
        window->findChild<QPushButton*>(QStringLiteral("cmbContents"))->click();
        QCOMPARE(browser->source().fragment(), QStringLiteral("index"));

        auto* findText = window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
        auto* result = window->findChild<QLabel*>(QStringLiteral("lblFindResult"));
        window->activateWindow();
        // Ctrl+F and the focus it moves need the active window, so the keys wait for it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        // The focus may arrive only after some events have run, hence the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), findText);
        QTest::keyClicks(findText, QStringLiteral("Current Balance"));
        QTest::keyClick(findText, Qt::Key_Return);
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("Current Balance"));
        QCOMPARE(result->text(), QString());
        // The cursor stands at the end of the match, so a different position later means a
        // different match.
        const int first = browser->textCursor().position();
        QTest::keyClick(findText, Qt::Key_Return); // the next one, in any letter case
        QCOMPARE(browser->textCursor().selectedText().toLower(), QStringLiteral("current balance"));
        // Different, not greater: after the last match the search goes round to the top, where the
        // position is smaller.
        QVERIFY(browser->textCursor().position() != first);
        findText->setText(QStringLiteral("no such words anywhere"));
        QTest::keyClick(findText, Qt::Key_Return);
        QCOMPARE(result->text(), QStringLiteral("Not found"));

        QTest::keyClick(findText, Qt::Key_Escape);
        // The window may go only when the event loop turns. From here on the pointers taken from
        // it above must not be used.
        QTRY_VERIFY(!viewer.window());
        QVERIFY(messages.texts().isEmpty());
    }

    // The help file of the build is the one beside this program, as for an installed one.
    void helpIsFoundBesideTheProgram() {
        // canonicalFilePath() removes the step up through "..", so both sides are plain absolute
        // paths and can be compared as text.
        QCOMPARE(HelpViewer::locate(kHelpFile),
                 QFileInfo(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/nestwise/Nestwise.Hlp"))
                     .canonicalFilePath());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
QTEST_MAIN(PrintoutAndHelpTest)
#include "PrintoutAndHelpTest.moc"
