// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a command saves under a chosen name, over scripted dialogs and message boxes: a
// row for each field of the request, each with what the dialog was set to, what was said, what
// was written, and what Prompt, FileName and the dialog's next name hold afterwards.
#include "SaveChosenFile.h"
#include "PlanState.h"
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace nestwise;
using namespace nestwise::test;

namespace {

// Prompt holds this before the call. Rows that expect it afterwards show that the call left Prompt
// alone, which an empty starting value could not tell from a cleared one.
constexpr char kStale[] = "an older prompt";
// A write into a missing folder is checked against this text twice: as the message box's text and
// as what Prompt holds afterwards.
const QString kMissingFolder = QStringLiteral("Error number  76 was encountered.\n\rError "
                                              "Message:\n\rPath not found");

// Rows fill this by position, so a field moved or inserted here must be moved in the row lambda's
// braces too.
struct SaveCase {
    SaveRequest request;
    QString answer;     // the name the dialog returns, in the test's folder; empty: cancelled
    QByteArray before;  // what out.txt holds before; empty: there is none
    bool saved = false; // what the call returns
    QStringList said;   // the message boxes' texts
    QByteArray after;   // what out.txt holds afterwards; empty: there is none
    QString prompt;     // Prompt afterwards
    QString fileName;   // FileName afterwards, a name in the test's folder; "-": left alone
    QString offered;    // the dialog's name afterwards, in the test's folder; "-": left alone
};

} // namespace

// Must stand at global scope, after the full type, so that QtTest can carry a whole SaveCase as
// one column's value.
Q_DECLARE_METATYPE(SaveCase)

class SaveChosenFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsEachPromiseOfTheRequest_data() {
        QTest::addColumn<SaveCase>("c");
        const SaveRequest plain{.title = QStringLiteral("Name the file"),
                                .filter = QStringLiteral("Text files|*.txt"),
                                .extension = QStringLiteral(".txt")};
        // Changes a copy of plain, so a row differs from the plain request only in what its lambda
        // sets.
        const auto with = [&](auto change) {
            SaveRequest r = plain;
            change(r);
            return r;
        };
        const QString stale = QString::fromLatin1(kStale);
        const QString noName = QStringLiteral("No file name entered");
        const QString reserved = QStringLiteral("That name is the program's own.");
        // saved, said, after, prompt, fileName, offered: as in SaveCase.
        const auto row = [](const char* name, const SaveRequest& request, const char* answer,
                            const char* before, bool saved, const QStringList& said,
                            const char* after, const QString& prompt, const char* fileName,
                            const char* offered) {
            QTest::newRow(name) << SaveCase{request, answer, before,   saved,  said,
                                            after,   prompt, fileName, offered};
        };
        // The name is cut at its first dot before the extension is added: out.old.rpe becomes
        // out.txt, not out.old.txt.
        row("written under the rule's name, Prompt cleared", plain, "out.old.rpe", "old", true, {},
            "new", "", "-", "-");
        row("a cancel ends the command without a word", plain, "", "old", false, {}, "old", stale,
            "-", "-");
        // With cancelIsError off, a cancel is no longer silent: the missing name is reported, yet
        // Prompt keeps its old text.
        row("a cancel as an empty name", with([](SaveRequest& r) { r.cancelIsError = false; }), "",
            "", false, {noName}, "", stale, "-", "");
        row("the name written is recorded", with([](SaveRequest& r) { r.recordFileName = true; }),
            "out", "", true, {}, "new", "", "out.txt", "-");
        // The typed folder does not exist, so the write fails. FileName must end up empty, neither
        // the failed name nor the older one.
        row("a failed write empties the name recorded",
            with([](SaveRequest& r) { r.recordFileName = true; }), "missing/out", "", false,
            {kMissingFolder}, "", kMissingFolder, "", "-");
        // The comparison ignores case and is made on the finished name: out becomes out.txt, which
        // matches OUT.TXT. The refusal appears in a box only, and Prompt stays stale.
        row("a reserved name is refused, nothing written", with([&](SaveRequest& r) {
                r.reservedName = QStringLiteral("OUT.TXT");
                r.reservedMessage = reserved;
            }),
            "out", "old", false, {reserved}, "old", stale, "-", "-");
        row("an append adds after what the file holds",
            with([](SaveRequest& r) { r.append = true; }), "out", "old", true, {}, "oldnew", "",
            "-", "-");
        // out.csv is written as out.txt, and the dialog then holds the written name instead of the
        // typed one.
        row("the written name is offered next time",
            with([](SaveRequest& r) { r.offerWrittenName = true; }), "out.csv", "", true, {}, "new",
            "", "-", "out.txt");
        // FileName is emptied here too, although this request does not ask for the name to be
        // recorded.
        row("after a failure no name is offered",
            with([](SaveRequest& r) { r.offerWrittenName = true; }), "missing/out", "", false,
            {kMissingFolder}, "", kMissingFolder, "", "");
    }
    void keepsEachPromiseOfTheRequest() {
        QFETCH(SaveCase, c);
        QTemporaryDir dir;
        const auto in = [&](const QString& name) { return dir.filePath(name); };
        const QString out = in(QStringLiteral("out.txt"));
        // The inner scope closes the file, so its bytes are on disk before the call reads or
        // replaces them.
        if (!c.before.isEmpty()) {
            QFile f(out);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(c.before) == c.before.size());
        }
        ScriptedDialogs dialogs;
        ScriptedMessageBoxes boxes;
        RecordingPrintSurface printer;
        Services services(boxes, printer, dialogs.factory());
        QWidget window;
        const std::unique_ptr<CommonDialog> dialog = services.makeDialog(&window);
        // A name left from before, so that a cancel row can show the dialog ends with an empty
        // name and not this one.
        const QString startName = in(QStringLiteral("earlier"));
        dialog->FileName = startName;
        PlanState ps;
        InitPlanState(ps);
        ps.Prompt = kStale;
        ps.FileName = "an older name";
        if (c.answer.isEmpty())
            dialogs.nextSaveCancelled();
        else
            dialogs.nextSaveReturns(in(c.answer));

        const bool saved =
            saveChosenFile({*dialog, ps, services.messages, &window}, c.request, QByteArray("new"));

        QCOMPARE(saved, c.saved);
        QCOMPARE(boxes.texts(), c.said);
        QFile written(out);
        // A file that cannot be opened reads as empty, which is how a row says that there is none.
        QCOMPARE(written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray(), c.after);
        // Counts the folder's files, so output under a wrong name or a stray extra file fails the
        // row even when out.txt is right.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), c.after.isEmpty() ? 0 : 1);
        QCOMPARE(QString::fromStdString(ps.Prompt), c.prompt);
        const QString fileName = c.fileName == QLatin1String("-") ? QStringLiteral("an older name")
                                 : c.fileName.isEmpty()           ? QString()
                                                                  : in(c.fileName);
        QCOMPARE(QString::fromStdString(ps.FileName), fileName);
        // For "-" the dialog must still hold what it returned: the full typed name, such as
        // out.old.rpe in the first row, or nothing after a cancel.
        const QString offered = c.offered == QLatin1String("-")
                                    ? (c.answer.isEmpty() ? QString() : in(c.answer))
                                : c.offered.isEmpty() ? QString()
                                                      : in(c.offered);
        QCOMPARE(dialog->FileName, offered);
        // value(0) gives a default entry when no dialog was shown, so the comparisons below can
        // fail normally instead of reading past the list's end.
        const ShownDialog& shown = dialogs.shown().value(0);
        QCOMPARE(shown.title, c.request.title);
        QCOMPARE(shown.filter, c.request.filter);
        QCOMPARE(shown.cancelError, c.request.cancelIsError);
        QVERIFY(dialogs.verifyAllUsed());
        QVERIFY(boxes.verifyAllUsed());
    }
};

QTEST_MAIN(SaveChosenFileTest)
#include "SaveChosenFileTest.moc"
