// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's New, Open, Save and Exit over an in-memory screen and scripted dialogs and
// message boxes, with no main window: what each answer to "save them first?" does to the
// screen, the file and the program, and the way Save finds its file.
#include "FileCommands.h"
#include "EstimatesFile.h"
#include "FileNodes.h"
#include "MainSite.h"
#include "PlanState.h"
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace nestwise;
using namespace nestwise::test;

class FileCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PlanState> ps;
    std::unique_ptr<InMemoryScreen> screen;
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    RecordingPrintSurface printer;
    std::unique_ptr<Services> services;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<CommonDialog> dialog;
    int ends = 0;

    MainFileSite site() {
        return {*ps, *screen, services->messages, *dialog, printer, *window, [this] { ++ends; }};
    }
    QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }
    void run(const QString& command) {
        if (command == QLatin1String("New")) fileNew(site());
        if (command == QLatin1String("Open")) fileOpen(site());
        if (command == QLatin1String("Save")) fileSave(site());
        if (command == QLatin1String("Exit")) fileExit(site());
        // A close that may go on ends the program.
        if (command == QLatin1String("Close") && fileCloseRequested(site())) ++ends;
    }
    // A plan with changed estimates that came from file.
    void changedPlanFrom(const QString& file) {
        screen->setText(Box::txtBal, "5");
        ps->CurFile = file.toStdString();
        QVERIFY(ps->EstChanged);
    }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        ps = std::make_unique<PlanState>();
        InitPlanState(*ps);
        screen = std::make_unique<InMemoryScreen>(*ps);
        services = std::make_unique<Services>(boxes, printer, dialogs.factory());
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmMain"));
        dialog = services->makeDialog(window.get());
        ends = 0;
    }
    void cleanup() {
        NESTWISE_VERIFY_SCRIPT(dialogs);
        NESTWISE_VERIFY_SCRIPT(boxes);
        dialog.reset();
        window.reset();
        boxes.clear();
        dialogs.clear();
    }

    // saveTo: the name the save dialog returns after Yes ("" cancels it; "-" no dialog).
    // curFile: the file the plan then belongs to ("" none). Open's own dialog is cancelled.
    void givingUpChangedEstimates_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("saveTo");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("curFile");
        QTest::addColumn<int>("programEnds");
        const auto row = [](const char* name, const char* command, Answer answer,
                            const char* saveTo, bool cleared, const char* curFile, int ends) {
            QTest::newRow(name) << QString::fromLatin1(command) << answer
                                << QString::fromLatin1(saveTo) << cleared
                                << QString::fromLatin1(curFile) << ends;
        };
        row("New, saved first", "New", Answer::Yes, "kept", true, "", 0);
        row("New, save cancelled", "New", Answer::Yes, "", false, "old.rpe", 0);
        row("New, not saved", "New", Answer::No, "-", true, "", 0);
        row("New, cancelled", "New", Answer::Cancel, "-", false, "old.rpe", 0);
        row("Open, saved first", "Open", Answer::Yes, "kept", false, "kept.rpe", 0);
        row("Open, not saved", "Open", Answer::No, "-", false, "", 0);
        row("Open, cancelled", "Open", Answer::Cancel, "-", false, "old.rpe", 0);
        row("Exit, saved first", "Exit", Answer::Yes, "kept", false, "kept.rpe", 1);
        row("Exit, save cancelled", "Exit", Answer::Yes, "", false, "old.rpe", 0);
        row("Exit, not saved", "Exit", Answer::No, "-", false, "old.rpe", 1);
        row("Exit, cancelled", "Exit", Answer::Cancel, "-", false, "old.rpe", 0);
        row("Close, saved first", "Close", Answer::Yes, "kept", false, "kept.rpe", 1);
        row("Close, not saved", "Close", Answer::No, "-", false, "old.rpe", 1);
        row("Close, cancelled", "Close", Answer::Cancel, "-", false, "old.rpe", 0);
    }
    void givingUpChangedEstimates() {
        QFETCH(QString, command);
        QFETCH(Answer, answer);
        QFETCH(QString, saveTo);
        QFETCH(bool, cleared);
        QFETCH(QString, curFile);
        QFETCH(int, programEnds);
        changedPlanFrom(path("old.rpe"));
        boxes.nextAnswer(answer);
        if (saveTo.isEmpty())
            dialogs.nextSaveCancelled();
        else if (saveTo != QLatin1String("-"))
            dialogs.nextSaveReturns(dir->filePath(saveTo));
        if (command == QLatin1String("Open") && answer != Answer::Cancel)
            dialogs.nextOpenCancelled();

        run(command);

        const QString question =
            command == QLatin1String("Exit")
                ? QStringLiteral("Do you want to save your estimates to a file?")
                : QStringLiteral("All current entries will be destroyed.\n\r"
                                 "Do you want to save them to a file?");
        // The save dialog of a fresh main screen gives a cancel back as an empty name.
        QStringList expectedTexts{question};
        if (saveTo.isEmpty()) expectedTexts << QStringLiteral("No file name entered");
        QCOMPARE(boxes.texts(), expectedTexts);
        QCOMPARE(QFile::exists(path("kept.rpe")), saveTo == QLatin1String("kept"));
        QVERIFY(!QFile::exists(path("old.rpe")));
        QCOMPARE(screen->text(Box::txtBal), cleared ? "" : "5");
        QCOMPARE(screen->text(Box::txtInt), cleared ? "11" : "");
        QCOMPARE(QString::fromStdString(ps->CurFile),
                 curFile.isEmpty() ? curFile : path(qPrintable(curFile)));
        QCOMPARE(ends, programEnds);
        if (cleared) QVERIFY(!ps->EstChanged);
    }

    // Save asks for a name only while the plan belongs to no file it can write; Open brings a
    // saved plan back onto the screen exactly.
    void saveFindsItsFileAndOpenBringsThePlanBack() {
        screen->setText(Box::txtBal, "$1,200");
        screen->setText(Box::txtYrs, "20");
        screen->select(Combo::comFreq, "26");
        ps->CurBudget[1] = 1500.25;
        // The file the plan came from has gone with its folder: the error report, then the
        // dialog for a new name.
        ps->CurFile = path("gone/old.rpe").toStdString();
        dialogs.nextSaveReturns(path("my.plan.txt"));
        fileSave(site());
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.texts().first().startsWith(QLatin1String("Error number")));
        QCOMPARE(ps->CurFile, path("my.rpe").toStdString());
        QVERIFY(!ps->EstChanged);
        const Estimates saved = captureEstimates(*ps, *screen);

        // Now it has one: no dialog.
        screen->setText(Box::txtYrs, "21");
        fileSave(site());
        QCOMPARE(dialogs.shown().size(), 1);
        QVERIFY(!ps->EstChanged);

        fileNew(site()); // nothing changed since the save: no question
        QCOMPARE(screen->text(Box::txtBal), "");
        QVERIFY(ps->CurFile.empty());

        dialogs.nextOpenReturns(path("my.rpe"));
        fileOpen(site());
        QCOMPARE(dialogs.shown().last().kind, DialogKind::Open);
        QCOMPARE(dialogs.shown().last().ownerName, QStringLiteral("frmMain"));
        Estimates expected = saved;
        expected.entries[3] = QStringLiteral("21"); // txtYrs, as saved the second time
        const Estimates opened = captureEstimates(*ps, *screen);
        QVERIFY(opened == expected);
        QCOMPARE(screen->selectedText(Combo::comFreq), "26");
        QCOMPARE(ps->CurFile, path("my.rpe").toStdString());
        QVERIFY(!ps->EstChanged);
        QCOMPARE(boxes.shown().size(), 1);
    }

    // A name that is no regular file is refused with what it is, and stays as it was: the
    // estimates never replace a device, a pipe or a socket, and the plan keeps no file.
    void saveRefusesANameThatIsNoFile_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("FIFO") << static_cast<int>(NodeKind::Fifo) << "a pipe";
        QTest::newRow("device") << static_cast<int>(NodeKind::Device) << "a device";
        QTest::newRow("socket") << static_cast<int>(NodeKind::Socket) << "a socket";
        QTest::newRow("link loop") << static_cast<int>(NodeKind::LinkLoop) << "a loop of links";
    }
    void saveRefusesANameThatIsNoFile() {
        QFETCH(int, kind);
        QFETCH(QString, what);
        const std::string node = path("plan.rpe").toStdString();
        if (const std::string why = makeNode(static_cast<NodeKind>(kind), node); !why.empty())
            QSKIP(why.c_str());
        const unsigned type = nodeType(node);
        screen->setText(Box::txtBal, "5");
        dialogs.nextSaveReturns(path("plan"));
        run(QStringLiteral("Save"));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Error number  75 was encountered.\n\r"
                                                           "Error Message:\n\rPath/File access "
                                                           "error: the name is %1, not a file")
                                                .arg(what)});
        QCOMPARE(nodeType(node), type);
        QVERIFY(ps->CurFile.empty());
        QVERIFY(ps->EstChanged);
        QCOMPARE(screen->text(Box::txtBal), "5");
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
