// SPDX-License-Identifier: GPL-3.0-or-later
// The explanation window as a person uses it: F4 on the main screen shows the plan's filled
// document, F4 again only brings it back, a failed projection or a missing or damaged template
// opens no window; the shipped template as a word processor saves it back; Save with the
// file-name rule, the reserved name and the file errors, read back by unrtf; Print of the whole
// document or the selection (recorded, and read back from a real PDF); F1 on every control.
#include "frmExplanations.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "ExplanationCommands.h"
#include "ExplanationFill.h"
#include "Messages.h"
#include "NamelessSaveDialog.h"
#include "PdfPrintSurface.h"
#include "PlanState.h"
#include "RecordingPrintSurface.h"
#include "ReportEntries.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "WindowTest.h"
#include "frmMain.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace nestwise;
using nestwise::test::NamelessSaveDialog;
using nestwise::test::PdfPrintSurface;
using nestwise::test::RecordingPrintSurface;
using nestwise::test::ScriptedDialogs;
using nestwise::test::ScriptedMessageBoxes;

namespace {

const QString kDataDir = QStringLiteral(NESTWISE_TEST_DATA_DIR);
const QString kTemplate = QStringLiteral(NESTWISE_EXPLANATION_TEMPLATE);
const QString kReserved =
    QStringLiteral("This file is reserved - please use a different file name.");

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

QByteArray bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The placeholder words found in a text, as a list a failure shows.
QStringList placeholdersIn(const QString& text) {
    QStringList found;
    for (std::string_view word : kPlaceholders) {
        const QString w = QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
        if (text.contains(w)) found << w;
    }
    return found;
}

QString simplified(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text.simplified();
}

// The shipped template with what a person adds in a word processor: two bulleted lists (one
// from a list table, one by the paragraphs' own numbering, both in Symbol as Word writes
// them) and a 2 x 2 table of placeholders, the figures right-aligned.
QByteArray templateWithListsAndATable(QByteArray rtf) {
    rtf.replace("{\\f1\\froman\\fcharset0 Liberation Serif;}}",
                "{\\f1\\froman\\fcharset0 Liberation Serif;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
                "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1"
                "\\levelfollow0{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}\\f2\\fi-360\\li720}"
                "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0"
                "\\ls1}}");
    const QByteArray added =
        "\\pard\\plain\\f0\\fs22\\ls1\\fi-360\\li720 {\\listtext\\f2\\'b7\\tab}First list: "
        "xdep every xperiod\\par\r\n"
        "{\\listtext\\f2\\'b7\\tab}First list: xinterest percent\\par\r\n"
        "\\pard\\plain\\f0\\fs22\\fi-360\\li720{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2"
        "\\pnindent360{\\pntxtb\\'b7}}Second list: xyears years\\par\r\n"
        "{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent360{\\pntxtb\\'b7}}Second "
        "list: xRinterest percent\\par\r\n"
        "\\pard\\plain\\f0\\fs22\\trowd\\trgaph108\\cellx4000\\cellx8000\r\n"
        "\\pard\\intbl\\ql Deposits in total\\cell\\pard\\intbl\\qr xtotdep\\cell\\row\r\n"
        "\\trowd\\trgaph108\\cellx4000\\cellx8000\r\n"
        "\\pard\\intbl\\ql Interest in total\\cell\\pard\\intbl\\qr xtotint\\cell\\row\r\n"
        "\\pard\\plain\\f0\\fs22 After the table.\\par\r\n";
    rtf.insert(rtf.lastIndexOf('}'), added);
    return rtf;
}

// Converts files with LibreOffice Writer, headless, in a profile of its own; false when it
// fails.
bool convertWithWriter(const QString& format, const QStringList& files, const QString& outDir,
                       const QString& profile) {
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
                  QStringList{QStringLiteral("-env:UserInstallation=") +
                                  QUrl::fromLocalFile(profile).toString(),
                              QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                              QStringLiteral("--outdir"), outDir} +
                      files);
    return soffice.waitForFinished(180000) && soffice.exitCode() == 0;
}

} // namespace

class frmExplanationsTest : public test::WindowTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    QStringList templatePaths{kTemplate};

    void beforeEach() override {
        InitPlanState(ps);
        templatePaths = {kTemplate};
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    void install(frmMain& window) override {
        installExplanations(window.site(), [this] { return templatePaths; });
        enterWorkedPlan();
    }

    void enterWorkedPlan() {
        std::string error;
        const Estimates estimates = test::readCaseEstimates(
            (kDataDir + QStringLiteral("/report-worked-plan/estimates.rpe")).toStdString(), error);
        QVERIFY2(error.empty(), error.c_str());
        test::enter(estimates, *main);
    }

    frmExplanations* window() const {
        return main->findChild<frmExplanations*>(QStringLiteral("frmExplanations"));
    }

    // F4 on the main screen, waiting for the explanation window to take the activation.
    frmExplanations* explain() {
        QTest::keyClick(main.get(), Qt::Key_F4);
        frmExplanations* w = window();
        if (w && !QTest::qWaitForWindowActive(w)) return nullptr;
        return w;
    }

    // The template filled from the plan and the main screen as they stand.
    std::string expectedSource() {
        return fillExplanation(readFile(kTemplate).toStdString(), ps,
                               explanationTexts(main->screen()))
            .rtf;
    }

    void click(frmExplanations* w, const char* buttonName) {
        QPushButton* b = w->button(QString::fromLatin1(buttonName));
        QVERIFY2(b, buttonName);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QString path(const QString& relative) const { return folder->filePath(relative); }

    QStringList filesIn(const QStringList& subfolders) const {
        QStringList files;
        for (const QString& sub : subfolders)
            for (const QString& f : QDir(path(sub)).entryList(QDir::Files))
                files << (sub.isEmpty() ? f : sub + QLatin1Char('/') + f);
        return files;
    }

    // Selects the document from the start of the paragraph holding `from` to the end of the
    // paragraph after it.
    QString selectTwoParagraphs(frmExplanations* w, const QString& from) {
        QTextCursor cursor = w->RTB()->document()->find(from);
        if (cursor.isNull()) return {};
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        w->RTB()->setTextCursor(cursor);
        return cursor.selectedText();
    }

    // Every line of the shown document ends inside the box's visible width: the document's
    // layout is no wider than the viewport, and no sideways scrolling is needed to read it.
    void checkShownWrapWidth(frmExplanations* w) {
        QTextEdit* rtb = w->RTB();
        QApplication::processEvents();
        const int viewport = rtb->viewport()->width();
        QVERIFY(viewport > 0);
        const QSizeF laidOut = rtb->document()->documentLayout()->documentSize();
        QVERIFY2(laidOut.width() <= viewport,
                 qPrintable(QStringLiteral("%1 > %2").arg(laidOut.width()).arg(viewport)));
        QCOMPARE(rtb->horizontalScrollBar()->maximum(), 0);
    }

private Q_SLOTS:
    void windowLooksAsLaidOut() {
        frmExplanations* w = explain();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Lists of Entered Data and Eplanations of Calculation Results"));
        // A modeless window of the main screen, kept above it.
        QCOMPARE(w->parentWidget(), main.get());
        QCOMPARE(w->windowType(), Qt::Dialog);
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(w->pos(), QPoint(6, 25));
        QCOMPARE(w->size(), QSize(547, 398));
        QCOMPARE(w->minimumSize(), w->maximumSize());

        const struct {
            const char* name;
            const char* caption;
            QRect place;
        } buttons[] = {{"cmbSave", "Save to a file", {8, 0, 89, 33}},
                       {"cmbPrint", "Print", {112, 0, 89, 33}}};
        for (const auto& b : buttons) {
            QPushButton* button = w->button(QString::fromLatin1(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QString::fromLatin1(b.caption));
            QCOMPARE(button->accessibleName(), QString::fromLatin1(b.caption));
            QCOMPARE(button->geometry(), b.place);
            QVERIFY2(button->font().pointSizeF() <= 9.75, b.name);
            // The caption, wrapped between words, fits inside the button.
            const QFontMetrics metrics(button->font());
            const QRect need = metrics.boundingRect(QRect(0, 0, button->width() - 4, 1000),
                                                    Qt::TextWordWrap, button->text());
            QVERIFY2(need.width() < button->width() - 4, b.name);
            QVERIFY2(need.height() < button->height(), b.name);
        }

        QTextEdit* rtb = w->RTB();
        QCOMPARE(rtb->objectName(), QStringLiteral("RTB"));
        QCOMPARE(rtb->geometry(), QRect(0, 48, 537, 345));
        QVERIFY(w->rect().contains(rtb->geometry()));
        QVERIFY(rtb->isReadOnly());
        QVERIFY(rtb->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        checkShownWrapWidth(w);

        // Tab goes round the buttons and the document.
        QTRY_COMPARE(QApplication::focusWidget(), rtb);
        QTest::keyClick(rtb, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->button(QStringLiteral("cmbSave")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->button(QStringLiteral("cmbPrint")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), rtb);

        // Escape closes the window, which destroys it.
        QPointer<frmExplanations> open = w;
        QTest::keyClick(rtb, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(open.isNull());
    }

    // F4 on the worked plan: the template filled from its figures, nothing left unfilled.
    void explainShowsTheFilledDocument() {
        frmExplanations* w = explain();
        QVERIFY(w);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(bytes(w->rtfSource()), bytes(expectedSource()));
        const QString shown = w->RTB()->toPlainText();
        QCOMPARE(placeholdersIn(shown), QStringList());
        QCOMPARE(placeholdersIn(QString::fromStdString(w->rtfSource())), QStringList());
        for (Box b :
             {Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr, Box::txtTrueWdr}) {
            const QString figure = main->box(b)->text();
            QVERIFY2(!figure.isEmpty() && shown.contains(figure), qPrintable(figure));
        }
        QVERIFY(shown.contains(QStringLiteral("Tax Deferred (401k)")));
        // The document opens at its beginning.
        QCOMPARE(w->RTB()->textCursor().position(), 0);
    }

    // F4 while the window is open computes again and brings the window back, keeping its
    // document; after a close, F4 makes the document from the figures of the moment.
    void explainAgainKeepsTheDocument() {
        QPointer<frmExplanations> w = explain();
        QVERIFY(w);
        const std::string first = w->rtfSource();
        const QString shown = w->RTB()->toPlainText();
        const QString endBal = main->box(Box::txtEndBal)->text();

        main->box(Box::txtBal)->setText(QStringLiteral("20000"));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QCOMPARE(explain(), w.data());
        QVERIFY(main->box(Box::txtEndBal)->text() != endBal); // the projections ran
        QCOMPARE(main->findChildren<frmExplanations*>().size(), 1);
        QCOMPARE(bytes(w->rtfSource()), bytes(first));
        QCOMPARE(w->RTB()->toPlainText(), shown);

        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        frmExplanations* again = explain();
        QVERIFY(again);
        QCOMPARE(bytes(again->rtfSource()), bytes(expectedSource()));
        QVERIFY(again->RTB()->toPlainText().contains(main->box(Box::txtEndBal)->text()));
        QVERIFY(messages.shown().isEmpty());
    }

    void failedProjectionOpensNoWindow() {
        main->box(Box::txtInt)->setText(QStringLiteral("abc"));
        QTest::keyClick(main.get(), Qt::Key_F4);
        QCOMPARE(messages.texts(), QStringList{qs(msg::kInvalidPercent)});
        QVERIFY(!window());
        QCOMPARE(QApplication::focusWidget(), main->box(Box::txtInt));
    }

    // With the window open, a failed check shows its message and brings the main screen
    // forward with the entry at fault; the window stays as it was.
    void failedProjectionKeepsTheOpenWindow() {
        QPointer<frmExplanations> w = explain();
        QVERIFY(w);
        const std::string before = w->rtfSource();
        main->box(Box::txtRYrs)->setText(QStringLiteral("x"));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QTest::keyClick(main.get(), Qt::Key_F4);
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(messages.texts().first(), qs(ps.Prompt));
        QVERIFY(w);
        QCOMPARE(bytes(w->rtfSource()), bytes(before));
        QTRY_COMPARE(QApplication::focusWidget(), main->box(Box::txtRYrs));
    }

    // Without a template there is no window, and the message names the file.
    void missingTemplateOpensNoWindow() {
        templatePaths = {path(QStringLiteral("Explanations.rtf"))};
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("elsewhere/Explanations.rtf")));
        templatePaths << path(QStringLiteral("elsewhere/Explanations.rtf")); // a folder
        QTest::keyClick(main.get(), Qt::Key_F4);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().contains(QStringLiteral("Explanations.rtf")),
                 qPrintable(messages.texts().first()));
        QVERIFY(!window());
        QVERIFY(main->findChildren<frmExplanations*>().isEmpty());
        QCOMPARE(QApplication::activeWindow(), main.get());

        // Once the template is there, F4 opens the window.
        templatePaths = {kTemplate};
        QVERIFY(explain());
    }

    // A damaged template opens no window either: one message names the file.
    void damagedTemplateOpensNoWindow() {
        const QString damaged = path(QStringLiteral("Explanations.rtf"));
        {
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(readFile(kTemplate).chopped(40));
        }
        templatePaths = {damaged};
        QTest::keyClick(main.get(), Qt::Key_F4);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("The explanation template ") + damaged +
                             QStringLiteral(" is not a complete RTF document, so no "
                                            "explanation can be shown.")});
        QVERIFY(main->findChildren<frmExplanations*>().isEmpty());
        QCOMPARE(QApplication::activeWindow(), main.get());
    }

    // A plan type none of the three (the projections refuse one first, so the window meets it
    // only as a guard): the message, and the template shown as it was read.
    void unknownPlanTypeShowsTheTemplate() {
        main->combo(Combo::comType)->addItem(QStringLiteral("Annuity"));
        main->combo(Combo::comType)->setCurrentIndex(3);
        messages.clear(); // the main screen's own word on the strange type
        std::unique_ptr<frmExplanations> w(
            frmExplanations::make(ps, *services, main->screen(), main.get(), {kTemplate}));
        QVERIFY(w);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Program error - incorrect plan type")});
        QCOMPARE(bytes(w->rtfSource()), readFile(kTemplate));
        QVERIFY(w->RTB()->toPlainText().contains(QStringLiteral("xtypeofplan")));
    }

    // Save writes the filled source byte for byte where the chosen name says, cut at its first
    // period and given ".rtf"; a period in a folder's name changes nothing.
    void saveFollowsTheNameRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "notes"
                                      << "notes.rtf";
        QTest::newRow("another extension") << "notes.doc"
                                           << "notes.rtf";
        QTest::newRow("own extension") << "notes.rtf"
                                       << "notes.rtf";
        QTest::newRow("two periods") << "my.plan.doc"
                                     << "my.rtf";
        QTest::newRow("period in the folder") << "2019.old/notes"
                                              << "2019.old/notes.rtf";
    }
    void saveFollowsTheNameRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("2019.old")));
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextSaveReturns(path(chosen));
        click(w, "cmbSave");
        QCOMPARE(readFile(path(written)), bytes(w->rtfSource()));
        QCOMPARE(filesIn({QString(), QStringLiteral("2019.old")}), QStringList{written});
        QCOMPARE(qs(ps.FileName), path(written));
        QVERIFY(messages.shown().isEmpty());

        const test::ShownDialog& shown = dialogs.shown().first();
        QCOMPARE(shown.kind, test::DialogKind::Save);
        QCOMPARE(shown.title, QStringLiteral("Select folder and name for Explanation File"));
        QCOMPARE(shown.filter, QStringLiteral("Explanation Files|*.rtf"));
        QVERIFY(shown.cancelError);
        QCOMPARE(shown.ownerName, QStringLiteral("frmExplanations"));

        // Saving again replaces the file without a question.
        dialogs.nextSaveReturns(path(written));
        click(w, "cmbSave");
        QCOMPARE(readFile(path(written)), bytes(w->rtfSource()));
        QVERIFY(messages.shown().isEmpty());
    }

    // The template's name is never written, whatever its letter case and folder.
    void reservedNameIsRefused_data() {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("bare name") << "Explanations";
        QTest::newRow("small letters") << "explanations.rtf";
        QTest::newRow("capitals, other extension") << "EXPLANATIONS.txt";
        QTest::newRow("two extensions") << "explanations.rtf.bak";
        QTest::newRow("ending in the name") << "MyExplanations.rtf";
        QTest::newRow("mixed case in a folder") << "sub.dir/ExPlAnAtIoNs.doc";
    }
    void reservedNameIsRefused() {
        QFETCH(QString, chosen);
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("sub.dir")));
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextSaveReturns(path(chosen));
        click(w, "cmbSave");
        QCOMPARE(messages.texts(), QStringList{kReserved});
        QCOMPARE(filesIn({QString(), QStringLiteral("sub.dir")}), QStringList());
    }

    void cancelIsSilent() {
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextSaveCancelled();
        click(w, "cmbSave");
        QVERIFY(messages.shown().isEmpty());
        QVERIFY(QDir(folder->path()).isEmpty());
        QVERIFY(ps.Prompt.empty());
    }

    void emptyNameIsRefused() {
        NamelessSaveDialog* nameless = nullptr;
        startMain(&printer, [&](QWidget* owner) -> std::unique_ptr<CommonDialog> {
            if (owner && owner->objectName() == QStringLiteral("frmExplanations")) {
                auto d = std::make_unique<NamelessSaveDialog>();
                nameless = d.get();
                return d;
            }
            return dialogs.factory()(owner);
        });
        frmExplanations* w = explain();
        QVERIFY(w);
        QVERIFY(nameless);
        click(w, "cmbSave");
        QCOMPARE(nameless->saves, 1);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("No file name entered")});
        QVERIFY(QDir(folder->path()).isEmpty());
    }

    // A file that cannot be written gives the error report, kept in Prompt, and FileName is
    // cleared; a folder in the way stays a folder.
    void fileErrorsAreReported_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "gone/notes"
                                        << "Error number  76 was encountered.\n\rError "
                                           "Message:\n\rPath not found";
        QTest::newRow("a folder of that name") << "taken"
                                               << "Error number  75 was encountered.\n\rError "
                                                  "Message:\n\rPath/File access error";
    }
    void fileErrorsAreReported() {
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("taken.rtf")));
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextSaveReturns(path(chosen));
        click(w, "cmbSave");
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(qs(ps.Prompt), message);
        QVERIFY(ps.FileName.empty());
        QVERIFY(QFileInfo(path(QStringLiteral("taken.rtf"))).isDir());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("gone"))));
    }

    // A word processor's reader finds the plan's figures in the saved file, and no placeholder.
    void savedFileReadsBackInUnrtf() {
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextSaveReturns(path(QStringLiteral("plan")));
        click(w, "cmbSave");
        QProcess unrtf;
        unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path("plan.rtf")});
        QVERIFY(unrtf.waitForFinished(30000));
        QCOMPARE(unrtf.exitCode(), 0);
        const QString text = simplified(QString::fromUtf8(unrtf.readAllStandardOutput()));
        QCOMPARE(placeholdersIn(text), QStringList());
        for (Box b :
             {Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr, Box::txtTrueWdr}) {
            const QString figure = main->box(b)->text();
            QVERIFY2(text.contains(figure), qPrintable(figure));
        }
        QVERIFY(text.contains(QStringLiteral("Tax Deferred (401k)")));
    }

    // Print: flags 8 without a selection, 9 with one; the selection alone or the whole
    // document; laid out no wider than the page; the document in the window wraps as before.
    void printPrintsTheSelectionOrAll_data() {
        QTest::addColumn<bool>("withSelection");
        QTest::newRow("whole document") << false;
        QTest::newRow("selection") << true;
    }
    void printPrintsTheSelectionOrAll() {
        QFETCH(bool, withSelection);
        frmExplanations* w = explain();
        QVERIFY(w);
        QString expected = simplified(w->RTB()->toPlainText());
        if (withSelection) {
            expected = simplified(selectTwoParagraphs(w, QStringLiteral("Current balance:")));
            QVERIFY(expected.startsWith(QStringLiteral("Current balance:")));
        }
        dialogs.nextPrintAccepted();
        click(w, "cmbPrint");
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, test::DialogKind::Printer);
        QCOMPARE(dialogs.shown().first().flags, withSelection ? 9 : 8);
        QVERIFY(w->cdlExplanations().CancelError);

        const QStringList& operations = printer.operations();
        QCOMPARE(operations.first(), QStringLiteral("empty"));
        QCOMPARE(operations.last(), QStringLiteral("end"));
        QCOMPARE(simplified(printer.richTextLines().join(QLatin1Char(' '))), expected);
        double right = 0;
        for (const test::RichTextRun& run : printer.richText())
            right = std::max(right, run.box.right());
        QVERIFY2(right <= RecordingPrintSurface::PageWidth, qPrintable(QString::number(right)));
        if (!withSelection) {
            // The whole document takes more than one page; text lines up to the page's
            // width, which is narrower than 12500 twips.
            QVERIFY(operations.contains(QStringLiteral("newpage")));
            QVERIFY2(right > 0.9 * RecordingPrintSurface::PageWidth,
                     qPrintable(QString::number(right)));
        }
        checkShownWrapWidth(w);
        QVERIFY(messages.shown().isEmpty());
    }

    void printCancelledPrintsNothing() {
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextPrintCancelled();
        click(w, "cmbPrint");
        QVERIFY(printer.operations().isEmpty());
        checkShownWrapWidth(w);
        QVERIFY(messages.shown().isEmpty());
    }

    // On a real printer's PDF, pdftotext reads the plan's figures back from the pages.
    void printedPdfReadsBack() {
        PdfPrintSurface pdf;
        startMain(&pdf);
        frmExplanations* w = explain();
        QVERIFY(w);
        dialogs.nextPrintAccepted();
        click(w, "cmbPrint");
        const QStringList pages = pdf.pages();
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        const QString text = simplified(pages.join(QLatin1Char(' ')));
        QVERIFY(text.startsWith(QStringLiteral("Your Retirement Plan in Plain Words")));
        for (Box b :
             {Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr, Box::txtTrueWdr}) {
            const QString figure = main->box(b)->text();
            QVERIFY2(text.contains(figure), qPrintable(figure));
        }
        // Every word of the document reached paper: nothing cut off at the right edge.
        QCOMPARE(text.split(QLatin1Char(' ')).size(),
                 simplified(w->RTB()->toPlainText()).split(QLatin1Char(' ')).size());
        checkShownWrapWidth(w);
    }

    // A template whose table is as wide as a Letter page, as Word and Writer make one: on
    // screen the table fits the box, so that its right-aligned figures are seen without
    // scrolling sideways; paper gets every figure too.
    void pageWideTableFitsTheBox() {
        PdfPrintSurface pdf;
        startMain(&pdf);
        templatePaths = {kDataDir + QStringLiteral("/rtf-interop/table-page-width.rtf")};
        frmExplanations* w = explain();
        QVERIFY2(w, qPrintable(messages.texts().join(u'\n')));
        checkShownWrapWidth(w);
        const PlaceholderValues values = placeholderValues(ps, explanationTexts(main->screen()));
        const QString xtotint = QString::fromStdString(values.values[13]);
        QVERIFY(w->RTB()->toPlainText().contains(xtotint));
        dialogs.nextPrintAccepted();
        click(w, "cmbPrint");
        const QString printed = simplified(pdf.pages().join(QLatin1Char(' ')));
        QVERIFY2(printed.contains(QStringLiteral("Interest in total ") + xtotint),
                 qPrintable(printed));
        checkShownWrapWidth(w);
    }

    // The shipped template, with two bulleted lists and a table added, saved by LibreOffice
    // Writer as RTF, and by way of a Word document back to RTF: each opens with every figure
    // filled in, the bullets as bullets, the table as a table with its cells' alignments, and
    // prints with the table's figures.
    void templateThroughAWordProcessor() {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice Writer (soffice) is not installed");
        const QString source = path(QStringLiteral("viaRtf.rtf"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(templateWithListsAndATable(readFile(kTemplate)));
        }
        QVERIFY(QFile::copy(source, path(QStringLiteral("viaDocx.rtf"))));
        const QString profile = path(QStringLiteral("profile"));
        QVERIFY(convertWithWriter(QStringLiteral("docx"), {path(QStringLiteral("viaDocx.rtf"))},
                                  folder->path(), profile));
        QVERIFY(QDir().mkpath(path(QStringLiteral("out"))));
        QVERIFY(convertWithWriter(QStringLiteral("rtf"),
                                  {source, path(QStringLiteral("viaDocx.docx"))},
                                  path(QStringLiteral("out")), profile));

        PdfPrintSurface pdf;
        startMain(&pdf);
        for (const QString& route : {QStringLiteral("viaRtf"), QStringLiteral("viaDocx")}) {
            const QString file = path(QStringLiteral("out/") + route + QStringLiteral(".rtf"));
            QVERIFY2(QFile::exists(file), qPrintable(file));
            templatePaths = {file};
            main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(main.get()));
            frmExplanations* w = explain();
            QVERIFY2(w, qPrintable(messages.texts().join(u'\n')));
            // The figures of the plan as the projections that F4 ran left them.
            const PlaceholderValues values =
                placeholderValues(ps, explanationTexts(main->screen()));
            const QTextDocument& doc = *w->RTB()->document();
            const QString text = doc.toPlainText();

            int figures = 0;
            int shown = 0;
            for (const std::string& value : values.values) {
                if (value.empty()) continue;
                ++figures;
                if (text.contains(QString::fromStdString(value))) ++shown;
            }
            int bullets = 0;
            QTextTable* table = nullptr;
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
                if (b.text().contains(QStringLiteral(" list: "))) {
                    QVERIFY2(b.text().trimmed().startsWith(u'\u2022'),
                             qPrintable(route + ": " + b.text()));
                    ++bullets;
                }
                if (!table) table = QTextCursor(b).currentTable();
            }
            qInfo("%s: %d of %d figures, %d bulleted items, %s", qPrintable(route), shown, figures,
                  bullets, table ? "a table" : "no table");
            QCOMPARE(shown, figures);
            QCOMPARE(placeholdersIn(text), QStringList());
            QCOMPARE(bullets, 4);
            QVERIFY2(table, qPrintable(route));
            QCOMPARE(table->rows(), 2);
            QCOMPARE(table->columns(), 2);
            const auto cell = [&](int r, int c) {
                QTextCursor at = table->cellAt(r, c).firstCursorPosition();
                at.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                               QTextCursor::KeepAnchor);
                return at.selectedText();
            };
            const auto alignment = [&](int r, int c) {
                return table->cellAt(r, c).firstCursorPosition().blockFormat().alignment() &
                       Qt::AlignHorizontal_Mask;
            };
            QCOMPARE(cell(0, 0), QStringLiteral("Deposits in total"));
            QCOMPARE(cell(1, 0), QStringLiteral("Interest in total"));
            QCOMPARE(cell(0, 1), QString::fromStdString(values.values[12])); // xtotdep
            QCOMPARE(cell(1, 1), QString::fromStdString(values.values[13])); // xtotint
            for (int r = 0; r < 2; ++r) {
                QCOMPARE(alignment(r, 0), Qt::AlignLeft);
                QCOMPARE(alignment(r, 1), Qt::AlignRight);
            }

            dialogs.nextPrintAccepted();
            click(w, "cmbPrint");
            const QString printed = simplified(pdf.pages().join(QLatin1Char(' ')));
            QVERIFY2(printed.contains(QStringLiteral("Deposits in total ") + cell(0, 1)),
                     qPrintable(printed.right(600)));
            w->close();
            QTRY_VERIFY(!window());
        }
    }
};

QTEST_MAIN(frmExplanationsTest)
#include "frmExplanationsTest.moc"
