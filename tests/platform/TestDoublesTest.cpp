// SPDX-License-Identifier: GPL-3.0-or-later
// The test doubles the window tests rely on, where a fault in them would let a faulty window
// pass: an unexpected dialog or question must be reported, answers must come in the order
// queued, and one box opening another must show.
#include "PlatformTests.h"
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <QWidget>
#include <QtTest>

#include <functional>

using nestwise::Answer;
using nestwise::DialogResult;
using nestwise::test::DialogKind;
using nestwise::test::RecordingPrintSurface;
using nestwise::test::ScriptedDialogs;
using nestwise::test::ScriptedMessageBoxes;

using ScriptSetup = std::function<void(ScriptedDialogs&)>;
using DialogAction = std::function<void(nestwise::CommonDialog&)>;
// QVariant carries the test data from the _data function to QFETCH, so both function types have to
// be known to the meta-type system.
Q_DECLARE_METATYPE(ScriptSetup)
Q_DECLARE_METATYPE(DialogAction)

class TestDoublesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One dialog object is shown three times, and each showing takes the next queued answer. The
    // records are checked at the end, because the properties set between the calls must land in
    // the record of the showing they were set for.
    void dialogsAnswerInTheOrderQueued() {
        ScriptedDialogs script;
        script.nextSaveReturns(QStringLiteral("/tmp/x/plan.est"));
        script.nextOpenCancelled();
        script.nextPrintAccepted();

        QWidget owner;
        // The record keeps the owner's object name, so the owner needs one for the check of
        // ownerName below.
        owner.setObjectName(QStringLiteral("frmMain"));
        auto dialog = script.factory()(&owner);
        dialog->DialogTitle = QStringLiteral("Save Estimates As");
        dialog->Filter = QStringLiteral("Estimates|*.est");
        dialog->CancelError = true;
        QCOMPARE(dialog->ShowSave(), DialogResult::Accepted);
        QCOMPARE(dialog->FileName, QStringLiteral("/tmp/x/plan.est"));
        // The name chosen before is not the answer to a cancelled dialog.
        QCOMPARE(dialog->ShowOpen(), DialogResult::Cancelled);
        QCOMPARE(dialog->FileName, QString());
        // Set only after the save and open dialogs have been shown; the values 12 and 2 are looked
        // for in the third record.
        dialog->Flags = 12;
        dialog->Copies = 2;
        RecordingPrintSurface surface;
        QCOMPARE(dialog->ShowPrinter(surface), DialogResult::Accepted);

        NESTWISE_VERIFY_SCRIPT(script);
        QCOMPARE(script.shown().size(), 3);
        const auto& save = script.shown()[0];
        QCOMPARE(save.kind, DialogKind::Save);
        QCOMPARE(save.title, QStringLiteral("Save Estimates As"));
        QCOMPARE(save.filter, QStringLiteral("Estimates|*.est"));
        QVERIFY(save.cancelError);
        QCOMPARE(save.ownerName, QStringLiteral("frmMain"));
        QCOMPARE(script.shown()[1].kind, DialogKind::Open);
        const auto& print = script.shown()[2];
        QCOMPARE(print.kind, DialogKind::Printer);
        QCOMPARE(print.flags, 12);
        QCOMPARE(print.copies, 2);
    }

    // Cancelling comes back as the return value with CancelError off; the test above covers a
    // cancelled dialog with it on.
    void aCancelledPrintDialogIsCancelledWithoutCancelError() {
        ScriptedDialogs script;
        script.nextPrintCancelled();
        auto dialog = script.factory()(nullptr);
        dialog->CancelError = false;
        RecordingPrintSurface surface;
        QCOMPARE(dialog->ShowPrinter(surface), DialogResult::Cancelled);
        NESTWISE_VERIFY_SCRIPT(script);
    }

    // Each row gives the answers to queue, the dialog to show, the exact warning and the number of
    // answers left over. The last number is 1 where the queued answer is of another kind, because
    // a mismatch must not use the answer up.
    void anUnexpectedDialogIsReported_data() {
        QTest::addColumn<ScriptSetup>("setup");
        QTest::addColumn<DialogAction>("show");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("stillQueued");
        // Stored as DialogAction and not as a bare lambda, since the type of a value streamed into
        // a row has to match its column.
        const DialogAction save = [](nestwise::CommonDialog& d) { d.ShowSave(); };
        const DialogAction print = [](nestwise::CommonDialog& d) {
            // The surface lives only as long as this call, which is enough because nothing printed
            // is looked at here.
            RecordingPrintSurface surface;
            d.ShowPrinter(surface);
        };
        QTest::newRow("nothing queued")
            << ScriptSetup([](ScriptedDialogs&) {}) << save
            << QStringLiteral("unexpected save dialog \"Save As\" (no answer queued)") << 0;
        QTest::newRow("an open dialog expected")
            << ScriptSetup([](ScriptedDialogs& s) { s.nextOpenReturns(QStringLiteral("/tmp/a")); })
            << save
            << QStringLiteral("unexpected save dialog \"Save As\" (next answer: open dialog "
                              "returns /tmp/a)")
            << 1;
        // The queued answer is itself a cancel, yet it does not serve the print dialog: the kind
        // has to match, whatever the result would be.
        QTest::newRow("a save dialog expected")
            << ScriptSetup([](ScriptedDialogs& s) { s.nextSaveCancelled(); }) << print
            << QStringLiteral("unexpected print dialog \"Save As\" (next answer: save dialog is "
                              "cancelled)")
            << 1;
    }
    void anUnexpectedDialogIsReported() {
        QFETCH(ScriptSetup, setup);
        QFETCH(DialogAction, show);
        QFETCH(QString, failure);
        QFETCH(int, stillQueued);
        ScriptedDialogs script;
        setup(script);
        auto dialog = script.factory()(nullptr);
        // The title is quoted in the expected text of every row, the print row included.
        dialog->DialogTitle = QStringLiteral("Save As");
        // A name from before gives the last check something to find cleared by a file dialog or
        // kept by a print dialog.
        dialog->FileName = QStringLiteral("/tmp/earlier");
        // Must come before the dialog is shown. It also acts as a check, since Qt Test fails a
        // test function whose ignored message never arrives.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(failure));
        show(*dialog);

        // This holds in the first row too, where no answer is left over: an unexpected dialog is
        // enough to fail the script.
        QVERIFY(!script.verifyAllUsed());
        QCOMPARE(script.unexpected(), QStringList{failure});
        QCOMPARE(script.unused().size(), stillQueued);
        // Only the start is compared, because two of the rows leave an unused answer behind as
        // well.
        QVERIFY(script.report().startsWith(failure));
        // The window sees what a user closing the dialog would give it; a print dialog leaves
        // the file name alone.
        const bool fileDialog = script.shown().value(0).kind != DialogKind::Printer;
        QCOMPARE(dialog->FileName, fileDialog ? QString() : QStringLiteral("/tmp/earlier"));
    }

    // Nothing is shown here, so a window that forgets to open its dialog or ask its question is
    // caught by the leftover answer alone.
    void anUnusedAnswerIsReported() {
        ScriptedDialogs script;
        script.nextPrintAccepted();
        QVERIFY(!script.verifyAllUsed());
        QCOMPARE(script.report(), QStringLiteral("unused answer: next print dialog is accepted"));

        ScriptedMessageBoxes boxes;
        boxes.nextAnswer(Answer::No);
        QVERIFY(!boxes.verifyAllUsed());
        QCOMPARE(boxes.report(), QStringLiteral("unused answer: next question answers No"));
    }

    void messagesAreRecordedAsStoredAndQuestionsAnswered() {
        ScriptedMessageBoxes boxes;
        boxes.nextAnswer(Answer::No);
        boxes.nextAnswer(Answer::Yes);
        // A message uses no answer: two are queued before it, and the first, No, still goes to the
        // first question. The line feed before the carriage return must come back unchanged in
        // texts().
        boxes.message(nullptr, QStringLiteral("Saved\n\rOK"));
        QCOMPARE(boxes.question(nullptr, QStringLiteral("Save changes?")), Answer::No);
        QCOMPARE(boxes.question(nullptr, QStringLiteral("Replace file?")), Answer::Yes);

        NESTWISE_VERIFY_SCRIPT(boxes);
        QCOMPARE(boxes.texts(),
                 QStringList({QStringLiteral("Saved\n\rOK"), QStringLiteral("Save changes?"),
                              QStringLiteral("Replace file?")}));
        QVERIFY(!boxes.shown()[0].question);
        QVERIFY(boxes.shown()[1].question);
        // Boxes shown one after another do not count as nested.
        QVERIFY(!boxes.anyInsideAnother());
    }

    void anUnexpectedQuestionIsReportedAndCancels() {
        ScriptedMessageBoxes boxes;
        // The double backslashes stand for a literal backslash and letter: the warning shows line
        // ends as escapes, and the text must match exactly.
        QTest::ignoreMessage(QtWarningMsg,
                             "unexpected question \"Quit?\\n\\rSure?\" (no answer queued)");
        QCOMPARE(boxes.question(nullptr, QStringLiteral("Quit?\n\rSure?")), Answer::Cancel);
        QVERIFY(!boxes.verifyAllUsed());
        QCOMPARE(boxes.unexpected().size(), 1);
    }

    void aBoxOpenedFromInsideAnotherIsMarked() {
        ScriptedMessageBoxes boxes;
        // As if leaving a box while a message shows made the window show another one.
        boxes.setWhileOpen([&boxes](const QString& text) {
            // Only "first" opens a further box. Without the condition, a callback that also runs
            // for the inner box would recurse without end.
            if (text == QStringLiteral("first")) boxes.message(nullptr, QStringLiteral("second"));
        });
        boxes.message(nullptr, QStringLiteral("first"));
        // Shown after "first" has returned, so the mark must not stick to later boxes.
        boxes.message(nullptr, QStringLiteral("third"));

        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("first"), QStringLiteral("second"),
                                             QStringLiteral("third")}));
        QVERIFY(!boxes.shown()[0].insideAnother);
        QVERIFY(boxes.shown()[1].insideAnother);
        QVERIFY(!boxes.shown()[2].insideAnother);
        QVERIFY(boxes.anyInsideAnother());
    }

    void recordingSurfaceNamesEveryOperation() {
        RecordingPrintSurface surface;
        surface.printAndStay(QStringLiteral("Balance"));
        // Columns count from one: "Balance" fills 7, 18 blanks follow, and the amount starts at
        // column 26.
        surface.moveToColumn(26);
        surface.printLine(QStringLiteral("$1,000.00"));
        surface.emptyLine();
        surface.drawPicture(QPicture(), QRectF(0, 300, 5100, 2400.5));
        surface.newPage();
        surface.endDocument();
        QCOMPARE(surface.operations(),
                 QStringList({QStringLiteral("stay:Balance"), QStringLiteral("col:26"),
                              QStringLiteral("line:$1,000.00"), QStringLiteral("empty"),
                              QStringLiteral("picture:0,300,5100,2400.5"),
                              QStringLiteral("newpage"), QStringLiteral("end")}));
        // The trailing empty line, the picture and the page begun by newPage() with no text on it
        // leave no trace here; only operations() lists them.
        QCOMPARE(surface.pages(),
                 QList<QStringList>{{QStringLiteral("Balance                  $1,000.00")}});
    }

    // Rich text drawn through the device's painter is recorded run by run, in device pixels,
    // with the page it went on.
    void recordingSurfaceRecordsRichText() {
        RecordingPrintSurface surface;
        QPagedPaintDevice* device = surface.device();
        QVERIFY(device);
        QCOMPARE(device->logicalDpiX(), 600);
        // The surface already has a painter active on the device, and Qt allows one at a time, so
        // the test draws through that one.
        QPainter* painter = device->paintEngine()->painter();
        QVERIFY(painter && painter->isActive());
        QTextDocument document;
        // The bold word splits the first paragraph into runs, so the first operation is just "How
        // your ", while richTextLines() joins the runs of a line again.
        document.setHtml(QStringLiteral("<p>How your <b>savings</b> grow</p><p>Second</p>"));
        document.drawContents(painter);
        surface.newPage();
        painter->drawText(QPointF(100, 200), QStringLiteral("Next page"));
        surface.endDocument();
        QCOMPARE(surface.richTextLines(),
                 (QStringList{QStringLiteral("How your savings grow"), QStringLiteral("Second"),
                              QStringLiteral("Next page")}));
        QCOMPARE(surface.operations().first(), QStringLiteral("text:How your "));
        // Pages count from zero, so text drawn after one newPage() is on page 1. Its baseline is
        // the y of the point given to drawText, 200.
        QCOMPARE(surface.richText().last().page, 1);
        QCOMPARE(surface.richText().last().baseline, 200.0);
        // endDocument() ends the painter but must leave the object alive, as it is still read
        // here.
        QVERIFY(!painter->isActive());
    }

    void recordedDocumentsFollowEachOther() {
        RecordingPrintSurface surface;
        surface.printLine(QStringLiteral("first report"));
        surface.endDocument();
        // A command cancelled before it printed anything sends no page.
        surface.emptyLine();
        // This second document adds nothing to pages(), which therefore holds two pages after
        // three calls of endDocument().
        surface.endDocument();
        surface.printLine(QStringLiteral("second report"));
        surface.endDocument();
        QCOMPARE(surface.pages(), (QList<QStringList>{{QStringLiteral("first report")},
                                                      {QStringLiteral("second report")}}));
    }
};

// Returns the number of failed tests, which main adds to those of the other classes. The tests
// create widgets, so a QApplication must exist before this runs.
int runTestDoublesTest(int argc, char** argv) {
    TestDoublesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestDoublesTest.moc"
