// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop common-dialog object, up to the point where a dialog would appear: how its
// settings become Qt's file and print dialogs, and how a dialog's end becomes the result.
#include "QtCommonDialog.h"
#include "DialogOutcome.h"
#include "PlatformTests.h"
#include "QtPrintSurface.h"
#include "RecordingPrintSurface.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using nestwise::DialogResult;
using nestwise::QtCommonDialog;

// Makes the enum known to Qt's meta-type system, so that it can be a column of the result table
// below and come back through QFETCH. The macro has to stand outside every namespace, ahead of the
// first use of the type as a column.
Q_DECLARE_METATYPE(nestwise::DialogResult)

class QtCommonDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Descriptions and patterns alternate between the bars of the setting. Each pair becomes
    // "description (patterns)", the pairs are joined by ";;", and a semicolon between patterns
    // becomes a space, as Qt expects.
    void filterBecomesQtNameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one description and pattern")
            << QStringLiteral("Estimates|*.est") << QStringLiteral("Estimates (*.est)");
        QTest::newRow("two pairs") << QStringLiteral("Text|*.txt|All files|*.*")
                                   << QStringLiteral("Text (*.txt);;All files (*.*)");
        QTest::newRow("several patterns in one pair")
            << QStringLiteral("Plans|*.est;*.bak") << QStringLiteral("Plans (*.est *.bak)");
        // The pattern is not added a second time: the result is not "Text Files (*.txt) (*.txt)".
        QTest::newRow("description already naming its pattern")
            << QStringLiteral("Text Files (*.txt)|*.txt") << QStringLiteral("Text Files (*.txt)");
        // With an empty description the parentheses come first, without a leading space.
        QTest::newRow("pattern without description")
            << QStringLiteral("|*.txt") << QStringLiteral("(*.txt)");
        QTest::newRow("no filter") << QString() << QString();
    }
    void filterBecomesQtNameFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(nestwise::qtNameFilters(filter), expected);
    }

    // The Qt enums travel as int, so the table needs no meta-type declaration for them; the test
    // casts the dialog's answers the same way.
    void fileDialogIsSetUpFromTheSettings_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<int>("acceptMode");
        QTest::addColumn<int>("fileMode");
        // AnyFile accepts a name that does not exist yet, which a save needs; ExistingFile holds
        // an open to a file that is there.
        QTest::newRow("save") << true << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
        QTest::newRow("open") << false << int(QFileDialog::AcceptOpen)
                              << int(QFileDialog::ExistingFile);
    }
    void fileDialogIsSetUpFromTheSettings() {
        QFETCH(bool, save);
        QFETCH(int, acceptMode);
        QFETCH(int, fileMode);
        QtCommonDialog settings(nullptr);
        settings.DialogTitle = QStringLiteral("Save Estimates As");
        settings.Filter = QStringLiteral("Estimates|*.est|All files|*.*");

        // The dialog is never shown: the test only reads back the properties that the setup gave
        // it.
        QFileDialog dialog;
        nestwise::setUpFileDialog(dialog, settings, save);
        QCOMPARE(dialog.windowTitle(), settings.DialogTitle);
        QCOMPARE(int(dialog.acceptMode()), acceptMode);
        QCOMPARE(int(dialog.fileMode()), fileMode);
        // Qt splits the joined filter at ";;", so the two pairs come back as two entries in the
        // order of the setting.
        QCOMPARE(dialog.nameFilters(), QStringList({QStringLiteral("Estimates (*.est)"),
                                                    QStringLiteral("All files (*.*)")}));
        // Replacing an existing file is the command's question, never the dialog's.
        QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    }

    // Of two kinds of file, the one asked for is offered first, and the one left chosen is
    // the answer.
    void theChosenFilterGoesBothWays() {
        QtCommonDialog settings(nullptr);
        settings.Filter = QStringLiteral("CSV files|*.csv|Excel workbooks|*.xlsx");
        // The index counts from 1, so 2 asks for the second pair, the workbooks.
        settings.FilterIndex = 2;
        QFileDialog dialog;
        // Qt's own widgets then hold the selected filter, so it can be set and read without a
        // desktop dialog. Qt wants this option set before the other properties, hence before
        // setUpFileDialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        nestwise::setUpFileDialog(dialog, settings, true);
        QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Excel workbooks (*.xlsx)"));
        // Takes the place of the user's choice. Moving to the first filter and then back to the
        // second shows that the index follows the dialog each time, from 2 to 1 to 2.
        dialog.selectNameFilter(QStringLiteral("CSV files (*.csv)"));
        nestwise::takeChosenFilter(dialog, settings);
        QCOMPARE(settings.FilterIndex, 1);
        dialog.selectNameFilter(QStringLiteral("Excel workbooks (*.xlsx)"));
        nestwise::takeChosenFilter(dialog, settings);
        QCOMPARE(settings.FilterIndex, 2);
    }

    // An empty chosen name stands for a cancelled dialog. Only with CancelError set does that give
    // Cancelled; otherwise the result is Accepted, and the empty FileName is all that tells the
    // caller nothing was chosen.
    void theEndOfAFileDialogBecomesTheResult_data() {
        QTest::addColumn<bool>("cancelError");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<DialogResult>("result");
        QTest::addColumn<QString>("fileName");
        const QString path = QStringLiteral("/home/pat/plans/retire.est");
        QTest::newRow("chosen") << false << path << DialogResult::Accepted << path;
        QTest::newRow("chosen, cancel error set") << true << path << DialogResult::Accepted << path;
        QTest::newRow("cancelled, cancel error set")
            << true << QString() << DialogResult::Cancelled << QString();
        QTest::newRow("cancelled, no cancel error")
            << false << QString() << DialogResult::Accepted << QString();
    }
    void theEndOfAFileDialogBecomesTheResult() {
        QFETCH(bool, cancelError);
        QFETCH(QString, chosen);
        QFETCH(DialogResult, result);
        QFETCH(QString, fileName);
        QtCommonDialog dialog(nullptr);
        dialog.CancelError = cancelError;
        // A name left from earlier use, so the cancelled rows prove that finishFileDialog clears
        // it and a caller cannot take the old file for a new choice.
        dialog.FileName = QStringLiteral("/home/pat/plans/chosen-earlier.est");
        QCOMPARE(nestwise::finishFileDialog(dialog, chosen), result);
        QCOMPARE(dialog.FileName, fileName);
    }

    // In these rows 8 withdraws the page range, and 1 both offers the selection and makes it the
    // starting choice: 9 is 8 + 1. Rows 12 and 8 expect the same dialog, since the selection is
    // not offered in either.
    void printFlagsSetThePrintDialogOptions_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("pageRange");
        QTest::addColumn<int>("printRange");
        QTest::newRow("12: no selection, no page numbers")
            << 12 << false << false << int(QAbstractPrintDialog::AllPages);
        QTest::newRow("8: no page numbers")
            << 8 << false << false << int(QAbstractPrintDialog::AllPages);
        QTest::newRow("9: no page numbers, selection chosen")
            << 9 << true << false << int(QAbstractPrintDialog::Selection);
        QTest::newRow("0: page numbers offered")
            << 0 << false << true << int(QAbstractPrintDialog::AllPages);
    }
    void printFlagsSetThePrintDialogOptions() {
        QFETCH(int, flags);
        QFETCH(bool, selection);
        QFETCH(bool, pageRange);
        QFETCH(int, printRange);
        QPrinter printer;
        // The dialog keeps a pointer to the printer, so the printer is declared first and
        // destroyed last.
        QPrintDialog dialog(&printer);
        nestwise::applyPrintFlags(dialog, flags);
        QCOMPARE(dialog.testOption(QAbstractPrintDialog::PrintSelection), selection);
        QCOMPARE(dialog.testOption(QAbstractPrintDialog::PrintPageRange), pageRange);
        // The options say what the user may pick; the print range says which choice is already
        // marked when the dialog opens.
        QCOMPARE(int(dialog.printRange()), printRange);
    }

    // After a save the dialog object still holds the save dialog's title; the print dialog
    // must not take it over.
    void printDialogKeepsItsOwnTitle() {
        QTemporaryDir dir;
        nestwise::QtPrintSurface surface(dir.filePath(QStringLiteral("out.pdf")));
        QString shownTitle;
        QTimer closer;
        // ShowPrinter does not return while its dialog is open, so the timer must be running
        // beforehand and fires inside the dialog's own event loop. It repeats, because a tick that
        // comes before the dialog is up finds no modal widget and does nothing.
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [&shownTitle] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shownTitle = dialog->windowTitle();
                dialog->reject();
            }
        });
        closer.start();

        QtCommonDialog dialog(nullptr);
        dialog.DialogTitle =
            QStringLiteral("Select folder and name for your retirement planning estimates");
        QCOMPARE(dialog.ShowPrinter(surface), DialogResult::Cancelled);
        QPrinter printer;
        const QPrintDialog fresh(&printer);
        // Without this check, a dialog that never appeared could pass for one with an empty title.
        QVERIFY(!shownTitle.isEmpty());
        // The expected title is taken from an untouched print dialog, so the test does not depend
        // on Qt's wording or language.
        QCOMPARE(shownTitle, fresh.windowTitle());
    }

    // One window printed to a file; the next window's print dialog offers a file of its own in
    // that folder, and the first window gets its own name back.
    void printToFileOffersNoOtherWindowsFile() {
        QTemporaryDir dir;
        const QString report = dir.filePath(QStringLiteral("report.pdf"));
        nestwise::QtPrintSurface surface(report);
        QTimer closer;
        closer.setInterval(50);
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start();
        // Both windows print through the one surface, so its output name is shared state that each
        // ShowPrinter call has to set for its own window. The widgets are never shown; they only
        // supply titles.
        QWidget reports, chance;
        reports.setWindowTitle(QStringLiteral("Savings and Withdrawal Reports"));
        chance.setWindowTitle(QStringLiteral("Chance of Lasting"));
        QtCommonDialog first(&reports), second(&chance);
        // The first window to print keeps the name the surface was made with. The dialog is
        // rejected each time, so the names checked here do not depend on the user accepting.
        QCOMPARE(first.ShowPrinter(surface), DialogResult::Cancelled);
        QCOMPARE(surface.printer().outputFileName(), report);
        QCOMPARE(second.ShowPrinter(surface), DialogResult::Cancelled);
        QCOMPARE(surface.printer().outputFileName(),
                 dir.filePath(QStringLiteral("Chance of Lasting.pdf")));
        // The name now comes from this window's title, not from the report.pdf it was offered the
        // first time, and it stays in the same folder.
        QCOMPARE(first.ShowPrinter(surface), DialogResult::Cancelled);
        QCOMPARE(surface.printer().outputFileName(),
                 dir.filePath(QStringLiteral("Savings and Withdrawal Reports.pdf")));
    }

    void aSurfaceWithoutPrinterCancelsThePrintDialog() {
        // Should a dialog appear after all, close it so the test fails instead of hanging.
        bool dialogAppeared = false;
        QTimer closer;
        closer.setInterval(200);
        connect(&closer, &QTimer::timeout, this, [&dialogAppeared] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogAppeared = true;
                dialog->reject();
            }
        });
        closer.start();

        nestwise::test::RecordingPrintSurface surface;
        QtCommonDialog dialog(nullptr);
        // Unlike a file dialog, printing reports Cancelled even with CancelError off, so a caller
        // does not go on to print.
        dialog.CancelError = false;
        QCOMPARE(dialog.ShowPrinter(surface), DialogResult::Cancelled);
        QVERIFY(!dialogAppeared);
    }

    // The handler given to the factory reaches the dialogs it makes. ShowHelp calls it before
    // returning, with file, command and context unchanged, so the list can be compared at once.
    void helpGoesToTheHelpHandler() {
        QList<std::tuple<QString, int, int>> requests;
        const auto factory =
            nestwise::qtDialogFactory([&requests](const QString& file, int command, int context) {
                requests.append({file, command, context});
            });
        auto dialog = factory(nullptr);
        dialog->HelpFile = QStringLiteral("/usr/share/nestwise/nestwise.hlp");
        dialog->HelpCommand = 1;
        dialog->HelpContext = 40;
        dialog->ShowHelp();
        // The extra parentheses keep the macro from splitting its argument at the commas of the
        // tuple type.
        QCOMPARE(requests, (QList<std::tuple<QString, int, int>>{
                               {QStringLiteral("/usr/share/nestwise/nestwise.hlp"), 1, 40}}));

        // Without a handler a help request is simply not answered yet.
        QtCommonDialog(nullptr).ShowHelp();
    }
};

// Creates no application object, so the caller must have one in place before the dialogs and
// widgets are made. The result is 0 when every test passed, and otherwise nonzero.
int runQtCommonDialogTest(int argc, char** argv) {
    QtCommonDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtCommonDialogTest.moc"
