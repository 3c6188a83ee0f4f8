// SPDX-License-Identifier: GPL-3.0-or-later
// The two budget worksheets as a person uses them: opened from the Budgets menu, typed into
// key by key, left with Tab, cleared, applied to the main screen, printed and asked for help.
#include "BudgetWindow.h"
#include "EngineText.h"
#include "Messages.h"
#include "PdfPrintSurface.h"
#include "PlanState.h"
#include "Projections.h"
#include "WindowTest.h"
#include "WorkedPlan.h"
#include "frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace nestwise;
using nestwise::test::DialogKind;
using nestwise::test::HelpRequest;
using nestwise::test::PdfPrintSurface;
using nestwise::test::WindowTest;

// Drives the two worksheets through menu actions, keys and mouse clicks, then checks what the
// boxes show against what the plan state holds. A test first calls open, which points sheet at the
// window that the box, button, type and closeSheet helpers then work on. Typing runs the change
// step on every keystroke, while the leave check runs from the event loop after the focus has
// moved, so tests let events run before they look. Messages, file choices, print dialogs and help
// requests are recorded instead of shown to a person, and answers to dialogs must be set before
// the click or menu action that asks for them.
Q_DECLARE_METATYPE(nestwise::BudgetKind)

namespace {

const QString kPeriod = qs(msg::kPeriodPlacement);
const QString kNotNumeric = qs(msg::kNotNumeric);

// The plan of the main screen's worked example, without its deposit.
void enterWorkedPlan(frmMain& main) {
    // The rates are not entered, so the plan uses those the main screen starts with.
    main.box(Box::txtBal)->setText(QStringLiteral("10000"));
    main.box(Box::txtYrs)->setText(QStringLiteral("20"));
    main.box(Box::txtRYrs)->setText(QStringLiteral("25"));
}

// The result boxes compared one by one between the main window and a separate calculation of the
// same plan.
constexpr Box kResults[] = {Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr,
                            Box::txtTrueWdr};

} // namespace

// The fixture adds two things to WindowTest: the PDF paper, which exists only during the tests
// that print on it, and the sheet opened last, which the helpers act on.
class BudgetWindowTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<PdfPrintSurface> paper;
    // A QPointer turns null by itself when the window is destroyed. closeSheet relies on that to
    // prove the sheet is really gone.
    QPointer<BudgetWindow> sheet;

    void install(frmMain& window) override { installBudgets(window.site()); }
    // The printout tests print on paper that pdftotext reads back.
    void beforeEach() override {
        // The choice hangs on the name of the test. printoutOnPaper matches;
        // printingACancelledOrRefusedSheet does not, so it prints on the recording printer whose
        // operations it reads. Renaming either one can change its surface.
        if (QByteArray(QTest::currentTestFunction()).startsWith("printout"))
            paper = std::make_unique<PdfPrintSurface>();
    }
    // The cast gives both branches the common base type, so that one reference can stand for
    // either surface.
    PrintSurface& printSurface() override {
        return paper ? static_cast<PrintSurface&>(*paper) : printer;
    }
    // Dropping the paper sends the next test back to the recording printer unless beforeEach makes
    // a new one.
    void afterEach() override { paper.reset(); }

    // Opens a worksheet from the Budgets menu and waits until it takes the keyboard.
    BudgetWindow* open(BudgetKind kind) {
        // Returns null if the sheet is missing or doesn't become active in time, so callers wrap
        // it in QVERIFY. After a timeout sheet still points at the earlier window, and a test must
        // not go on from there.
        const QString item = kind == BudgetKind::Current ? QStringLiteral("PreRetirementBudget")
                                                         : QStringLiteral("RetirementBudget");
        main->action(item)->trigger();
        const QString name = qs(budgetDesign(kind).formName);
        auto* window = main->findChild<BudgetWindow*>(name);
        // A window over the main screen counts as active for QWindow as soon as the main
        // screen is; wait until it really has the keyboard.
        if (window && !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            return nullptr;
        sheet = window;
        return window;
    }
    QLineEdit* box(int n) const { return sheet->box(n); }
    QPushButton* button(const char* name) const {
        return sheet->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QStringList boxTexts() const {
        // The list counts from 0 and the boxes from 1, so the text of box n is at n - 1.
        QStringList texts;
        for (int n = 1; n <= kBudgetBoxes; ++n)
            texts << box(n)->text();
        return texts;
    }
    // Types into a box as a user would: click into it, select what is there, type.
    void type(int n, const QString& text) {
        QLineEdit* e = box(n);
        e->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents(); // the box left by the click is checked
        e->selectAll();
        // Sending an empty string presses no key and would leave the old text in place, so the
        // selected text is deleted with a key instead.
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    // Leaves the focused control with Tab and lets the check run.
    void tab() {
        // The key goes to whatever has the focus, so this works from a button as well as a box. A
        // failed QVERIFY here ends only this helper; the calling test is marked as failed but
        // carries on.
        QWidget* from = QApplication::focusWidget();
        QVERIFY(from);
        QTest::keyClick(from, Qt::Key_Tab);
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
    QString focusName() const {
        QWidget* w = QApplication::focusWidget();
        // With no focus the name is empty, so a comparison fails with a readable message instead
        // of a crash.
        return w ? w->objectName() : QString();
    }
    void closeSheet() {
        sheet->close();
        // Closing only schedules the deletion, and ordinary event processing inside a running test
        // may leave it waiting. The deferred deletes are therefore delivered by hand before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!sheet);
    }

private Q_SLOTS:
    void looksAsDesigned_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::addColumn<QString>("incomeFrame");
        QTest::addColumn<QString>("expenseFrame");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("current") << BudgetKind::Current << "Monthly Income"
                                 << "Monthly Expenses" << QPoint(4, 22);
        QTest::newRow("retirement") << BudgetKind::Retirement << "Retirement Monthly Income"
                                    << "Retirement Monthly Expenses" << QPoint(0, 21);
    }
    void looksAsDesigned() {
        QFETCH(BudgetKind, kind);
        QFETCH(QString, incomeFrame);
        QFETCH(QString, expenseFrame);
        QFETCH(QPoint, place);
        QVERIFY(open(kind));
        const BudgetDesign& d = budgetDesign(kind);
        QCOMPARE(sheet->windowTitle(), qs(d.caption));
        // The sheet is a window of its own and yet a child of the main screen, which is what lets
        // open find it with findChild.
        QVERIFY(sheet->isWindow());
        QCOMPARE(sheet->parentWidget(), main.get());
        QCOMPARE(sheet->pos(), place);
        QCOMPARE(sheet->palette().color(QPalette::Window), QColor(192, 192, 192));

        auto* income = sheet->findChild<QGroupBox*>(QStringLiteral("fraIncome"));
        auto* summary = sheet->findChild<QGroupBox*>(QStringLiteral("fraSummary"));
        auto* expenses = sheet->findChild<QGroupBox*>(QStringLiteral("fraExpenses"));
        QVERIFY(income && summary && expenses);
        QCOMPARE(income->title(), incomeFrame);
        QCOMPARE(summary->title(), QStringLiteral("Summary"));
        QCOMPARE(expenses->title(), expenseFrame);
        QVERIFY(income->font().bold());
        QCOMPARE(income->font().pointSizeF(), 9.75);

        for (int n = 1; n <= kBudgetBoxes; ++n) {
            QLineEdit* e = box(n);
            QCOMPARE(e->objectName(), QStringLiteral("Text%1").arg(n));
            QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)), e);
            QCOMPARE(e->accessibleName(), qs(d.boxCaptions[static_cast<std::size_t>(n)]));
            // Entry boxes can be edited and are cyan; the three summary boxes, 8, 37 and 38, are
            // read-only and yellow.
            const bool entry = isEntryBudgetBox(n);
            QCOMPARE(e->isReadOnly(), !entry);
            QCOMPARE(e->palette().color(QPalette::Active, QPalette::Base),
                     entry ? QColor(0, 255, 255) : QColor(255, 255, 0));
            QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
            QCOMPARE(e->size(), QSize(81, 19));
            // The first seven boxes belong to income. Of the others, those that take entries are
            // expenses and the rest are summary boxes.
            QWidget* frame = n <= 7 ? income : (entry ? expenses : summary);
            QCOMPARE(e->parentWidget(), frame);
        }
        // The sampled places fit rows 24 pixels apart: box 7 is six rows below box 1, at 16 + 6 *
        // 24 = 160, and box 22 is 13 rows below box 9, at 328. Box 23 begins the second expense
        // column at the top.
        QCOMPARE(box(1)->pos(), QPoint(104, 16));
        QCOMPARE(box(7)->pos(), QPoint(104, 160));
        QCOMPARE(box(22)->pos(), QPoint(104, 328));
        QCOMPARE(box(23)->pos(), QPoint(320, 16));
        QCOMPARE(box(kResultBox)->pos(), QPoint(104, 136));
        QCOMPARE(summary->geometry(), QRect(0, 256, 217, 169));

        const QStringList captions{"Clear All Entries", "Apply Result to Main Screen", "Print"};
        const char* names[] = {"Command3", "Command2", "Command1"};
        for (int i = 0; i < 3; ++i) {
            QPushButton* b = button(names[i]);
            QVERIFY2(b, names[i]);
            QCOMPARE(b->text(), captions[i]);
            QCOMPARE(b->size(), QSize(81, 33));
            QCOMPARE(b->y(), 32);
        }
        QVERIFY(button("Command3")->x() < button("Command2")->x());
        QVERIFY(button("Command2")->x() < button("Command1")->x());

        // Nothing is cut off: every control lies inside its parent, every caption fits its
        // label, and the tall result caption is bold like the other summary captions.
        const QRect client = sheet->rect();
        for (QWidget* w : sheet->findChildren<QWidget*>()) {
            // Separate windows and hidden widgets take up no room on the sheet, so they are left
            // out.
            if (w->isWindow() || !w->isVisibleTo(sheet)) continue;
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(w->objectName()));
            QVERIFY2(client.contains(QRect(w->mapTo(sheet, QPoint(0, 0)), w->size())),
                     qPrintable(w->objectName()));
        }
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            // A label that wraps is measured with wrapping at its own width, and any other as a
            // single line. Measured without the flag, a tall caption would seem too wide.
            const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
            const QRect need = label->fontMetrics().boundingRect(
                label->contentsRect(), flags | Qt::AlignLeft, label->text());
            QVERIFY2(label->contentsRect().contains(need) || need.isEmpty(),
                     qPrintable(label->text()));
        }
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("lblText38"))->text(),
                 qs(d.boxCaptions[kResultBox]));
        QVERIFY(sheet->findChild<QLabel*>(QStringLiteral("lblText38"))->font().bold());
        QVERIFY(!sheet->findChild<QLabel*>(QStringLiteral("lblText9"))->font().bold());
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("lblIntro"))->text(), qs(d.intro));

        // Tab walks the entry boxes in their order, then the buttons; totals are skipped.
        box(1)->setFocus(Qt::OtherFocusReason);
        QStringList walked{focusName()};
        // There are 35 entry boxes and 3 buttons. From Text1 it takes 34 steps to Text36, three
        // more through the buttons and one back to Text1, which makes 38.
        for (int i = 0; i < 38; ++i) {
            tab();
            walked << focusName();
        }
        QStringList expected;
        for (int n = 1; n <= kBudgetBoxes; ++n)
            if (isEntryBudgetBox(n)) expected << QStringLiteral("Text%1").arg(n);
        // The buttons can be reached with Tab although a click gives them no focus; clearing and
        // printing with a refused text in a box depend on the second half.
        expected << "Command3"
                 << "Command2"
                 << "Command1"
                 << "Text1";
        QCOMPARE(walked, expected);
        QVERIFY(messages.shown().isEmpty());
    }

    void totalsFollowTheTyping() {
        QVERIFY(open(BudgetKind::Current));
        QVERIFY(!ps.EstChanged);
        // Set to false by hand so that the check further down can tell whether typing a budget
        // raises it.
        ps.RecalcNeeded = false;
        box(1)->setFocus(Qt::MouseFocusReason);
        QStringList seen;
        // Keys are sent one at a time and the totals are read after each, because the finished
        // text alone wouldn't show that they keep up.
        for (QChar c : QStringLiteral("1500")) {
            QTest::keyClick(box(1), c.toLatin1());
            seen << box(8)->text() + " " + box(38)->text();
        }
        QCOMPARE(seen,
                 (QStringList{"1.00 1.00", "15.00 15.00", "150.00 150.00", "1,500.00 1,500.00"}));
        // The box being typed into keeps its raw text while the totals are already formatted.
        // Reformatting it now would move the text under the cursor, so that waits until the box is
        // left.
        QCOMPARE(box(1)->text(), QStringLiteral("1500"));
        // A change in an income box shows the income total and the result. The expense total stays
        // blank, not 0.00, until an expense box changes.
        QCOMPARE(box(37)->text(), QString());
        QVERIFY(ps.EstChanged);
        tab();
        QCOMPARE(box(1)->text(), QStringLiteral("1,500.00"));
        QCOMPARE(focusName(), QStringLiteral("Text2"));
        QCOMPARE(ps.CurBudget[1], 1500.0);
        QCOMPARE(ps.CurBudget[8], 1500.0);
        QCOMPARE(ps.CurBudget[38], 1500.0);
        QVERIFY(!ps.RecalcNeeded); // the projections do not read the budgets

        // A zero amount leaves an empty box; the totals read 0.00.
        type(1, QStringLiteral("0"));
        tab();
        QCOMPARE(box(1)->text(), QString());
        QCOMPARE(box(8)->text(), QStringLiteral("0.00"));
        QCOMPARE(box(38)->text(), QStringLiteral("0.00"));
        QCOMPARE(ps.CurBudget[1], 0.0);
        QVERIFY(messages.shown().isEmpty());
    }

    void resultOfEachSheet_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::addColumn<QString>("result");
        QTest::newRow("current: left over") << BudgetKind::Current << "-500.00";
        QTest::newRow("retirement: to withdraw") << BudgetKind::Retirement << "500.00";
    }
    void resultOfEachSheet() {
        QFETCH(BudgetKind, kind);
        QFETCH(QString, result);
        QVERIFY(open(kind));
        type(1, QStringLiteral("2000"));
        tab();
        // This arrives one key at a time, so "$", "$2" and "$2," each pass through the change
        // step. The check for no messages at the end shows that these half-typed texts are
        // accepted.
        type(9, QStringLiteral("$2,500"));
        tab();
        QCOMPARE(box(8)->text(), QStringLiteral("2,000.00"));
        QCOMPARE(box(37)->text(), QStringLiteral("2,500.00"));
        QCOMPARE(box(38)->text(), result);
        QCOMPARE(box(9)->text(), QStringLiteral("2,500.00"));
        QCOMPARE(qs(budgetTotalText(budgetValues(ps, kind)[kResultBox])), result);
        QVERIFY(messages.shown().isEmpty());
    }

    void aRefusedEntryKeepsTheTotals() {
        QVERIFY(open(BudgetKind::Current));
        type(2, QStringLiteral("100"));
        tab();
        // At "12.34" the income total is 100 + 12.34 = 112.34. The final 5 makes a third decimal,
        // so the text is refused and that total stays.
        type(1, QStringLiteral("12.345"));
        // One message, when the last digit made the text wrong.
        QCOMPARE(messages.texts(), QStringList{kPeriod});
        QCOMPARE(box(8)->text(), QStringLiteral("112.34"));
        QCOMPARE(box(38)->text(), QStringLiteral("112.34"));
        // The stored amount drops to 0 while the total keeps 112.34, so the plan state holds two
        // figures that don't agree until the next accepted change.
        QCOMPARE(ps.CurBudget[1], 0.0);
        QCOMPARE(ps.CurBudget[8], 112.34);
        // And again on leaving: the text stays as typed and the focus comes back.
        tab();
        QCOMPARE(messages.texts(), (QStringList{kPeriod, kPeriod}));
        QCOMPARE(focusName(), QStringLiteral("Text1"));
        QCOMPARE(box(1)->text(), QStringLiteral("12.345"));
        QCOMPARE(qs(ps.Prompt), kPeriod);
        // A further check still waiting in the event loop would run during this pause and add a
        // third message.
        QTest::qWait(10);
        QCOMPARE(messages.shown().size(), 2);
        // The next successful change elsewhere counts the refused box as 0.
        box(3)->setText(QStringLiteral("5"));
        QCOMPARE(box(8)->text(), QStringLiteral("105.00"));
    }

    void oneMessageAtATimeAndTypingGoesOn() {
        QVERIFY(open(BudgetKind::Retirement));
        // While a box is open it has the activation, and a focus change of the box arrives as
        // if Tab had been pressed. When it closes, the desktop hands the activation to no one.
        messages.setWhileOpen([this](const QString&) {
            QWidget standIn;
            standIn.show();
            standIn.activateWindow();
            QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &standIn; }));
            // The event is sent straight to the box and claims that Tab was pressed. Without a
            // guard the sheet would check the refused text again and put a second message over the
            // first.
            QFocusEvent tabbed(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box(1), &tabbed);
            // The wait comes while the message is still open, so a check that was merely postponed
            // would also show up in the count.
            QTest::qWait(5);
        });
        type(1, QStringLiteral("12.345"));
        QCOMPARE(messages.texts(), QStringList{kPeriod});
        QTest::qWait(10);
        QCOMPARE(messages.shown().size(), 1);
        // After OK the person goes on typing where they were.
        QTRY_COMPARE(QApplication::activeWindow(), sheet.data());
        QCOMPARE(focusName(), QStringLiteral("Text1"));
        // A working Backspace proves that the box has the keyboard again and that the text was
        // left as typed. "12.34" is valid, so the total is recomputed.
        QTest::keyClick(box(1), Qt::Key_Backspace);
        QCOMPARE(box(1)->text(), QStringLiteral("12.34"));
        QCOMPARE(box(8)->text(), QStringLiteral("12.34"));
        // This makes "12.346", which must be refused like the first text: the guard against a
        // second message may not outlast the first one.
        QTest::keyClick(box(1), '6');
        QCOMPARE(messages.texts(), (QStringList{kPeriod, kPeriod}));
        QTRY_COMPARE(focusName(), QStringLiteral("Text1"));
        QTest::keyClick(box(1), Qt::Key_Backspace);
        messages.setWhileOpen({});
        tab();
        QCOMPARE(box(1)->text(), QStringLiteral("12.34"));
        QCOMPARE(focusName(), QStringLiteral("Text2"));
        QCOMPARE(messages.shown().size(), 2);
        // On the retirement sheet the result is expenses less income, so 0 - 12.34.
        QCOMPARE(ps.RetBudget[38], -12.34);
    }

    void activationAndMessagesCheckNothing() {
        QVERIFY(open(BudgetKind::Current));
        box(5)->setText(QStringLiteral("abc"));
        // Setting the text has already given its own message, which is dropped so that the list
        // shows only what the focus events cause.
        messages.clear();
        box(5)->setFocus(Qt::OtherFocusReason);
        for (auto reason :
             {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::OtherFocusReason}) {
            // The event reports a loss of focus without moving it, so the box still has the focus
            // for the next reason in the list.
            QFocusEvent out(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(box(5), &out);
        }
        QTest::qWait(5);
        QVERIFY(messages.shown().isEmpty());
        // A click into another box of the sheet does check it.
        QTest::mouseClick(box(30), Qt::LeftButton);
        QTest::qWait(5);
        QCOMPARE(messages.texts(), QStringList{kNotNumeric});
        QCOMPARE(focusName(), QStringLiteral("Text5"));
    }

    void clearAllEntries() {
        QVERIFY(open(BudgetKind::Current));
        for (int n : {1, 7, 9, 36})
            box(n)->setText(QStringLiteral("%1").arg(n * 10));
        type(2, QStringLiteral("abc")); // a refused text in the box being typed into
        QCOMPARE(messages.texts(), QStringList(3, kNotNumeric)); // one for each keystroke
        ps.EstChanged = false;
        // The button takes no focus, so the refused box is not checked on the way.
        QTest::mouseClick(button("Command3"), Qt::LeftButton);
        QTest::qWait(5);
        // The totals go blank too, instead of showing 0.00, so a cleared sheet looks like one that
        // was never filled.
        QCOMPARE(boxTexts(), QStringList(kBudgetBoxes, QString()));
        QCOMPARE(ps.CurBudget, BudgetValues{});
        QVERIFY(ps.EstChanged);
        // Still the three from typing: emptying the box with the refused text gives no further
        // message.
        QCOMPARE(messages.shown().size(), 3);

        // On an empty sheet it changes nothing.
        ps.EstChanged = false;
        QTest::mouseClick(button("Command3"), Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList(kBudgetBoxes, QString()));
        QVERIFY(!ps.EstChanged);
    }

    void valuesLiveInThePlanState() {
        // Values already in the plan state (from an estimates file) load formatted.
        ps.RetBudget[4] = 1234.5;
        // The total and the result are filled in as well, since nothing recomputes them when a
        // value is put straight into the plan state. With no expenses the result is 0 - 1234.5.
        ps.RetBudget[8] = 1234.5;
        ps.RetBudget[38] = -1234.5;
        QVERIFY(open(BudgetKind::Current));
        // The figures set above belong to the retirement sheet, so a blank current sheet shows
        // that the two are not mixed up.
        QCOMPARE(boxTexts(), QStringList(kBudgetBoxes, QString()));
        QVERIFY(!ps.EstChanged); // an empty sheet opens without counting as a change
        type(1, QStringLiteral("1500"));
        tab();
        type(20, QStringLiteral("250"));
        tab();
        // The window has to be destroyed, not just hidden; otherwise the texts checked after
        // reopening could be the old widgets' own.
        closeSheet();
        QCOMPARE(ps.CurBudget[1], 1500.0);
        QCOMPARE(ps.CurBudget[20], 250.0);

        ps.EstChanged = false;
        QVERIFY(open(BudgetKind::Current));
        QStringList expected(kBudgetBoxes, QString());
        expected[0] = "1,500.00";
        expected[19] = "250.00";
        // Places 7, 36 and 37 are boxes 8, 37 and 38. The result is 1500 - 250 = 1250.
        expected[7] = "1,500.00";
        expected[36] = "250.00";
        expected[37] = "1,250.00";
        QCOMPARE(boxTexts(), expected);
        QVERIFY(ps.EstChanged); // loading ran the change steps of the boxes that got a text

        QVERIFY(open(BudgetKind::Retirement));
        QCOMPARE(box(4)->text(), QStringLiteral("1,234.50"));
        QCOMPARE(box(38)->text(), QStringLiteral("-1,234.50"));
        QVERIFY(messages.shown().isEmpty());
    }

    void valuesSurviveAnEstimatesFile() {
        QTemporaryDir dir;
        QVERIFY(open(BudgetKind::Current));
        type(1, QStringLiteral("3,800.25"));
        tab();
        type(9, QStringLiteral("4500"));
        tab();
        const QStringList typed = boxTexts();
        const BudgetValues values = ps.CurBudget;
        QCOMPARE(box(38)->text(), QStringLiteral("-699.75"));
        closeSheet();

        // The name is given without an ending and the file is later opened as budget.rpe, so
        // saving must have added it.
        dialogs.nextSaveReturns(dir.filePath(QStringLiteral("budget")));
        main->action(QStringLiteral("save"))->trigger();
        main->action(QStringLiteral("New"))->trigger();
        // The plan has to be empty before the file is opened, or the figures compared below might
        // never have left memory.
        QCOMPARE(ps.CurBudget[1], 0.0);
        dialogs.nextOpenReturns(dir.filePath(QStringLiteral("budget.rpe")));
        main->action(QStringLiteral("Open"))->trigger();
        // The amounts must come back exactly equal, with no tolerance, totals and result included.
        QVERIFY(ps.CurBudget == values);
        QVERIFY(open(BudgetKind::Current));
        QCOMPARE(boxTexts(), typed);
        QVERIFY(messages.shown().isEmpty());
    }

    void oneInstanceOfEach() {
        BudgetWindow* current = open(BudgetKind::Current);
        BudgetWindow* retirement = open(BudgetKind::Retirement);
        QVERIFY(current && retirement && current != retirement);
        QVERIFY(retirement->isActiveWindow());
        box(3)->setText(QStringLiteral("75")); // kept while the other is brought forward
        // The same pointer comes back: the menu item brings the open sheet forward and doesn't
        // make a second one. It also turns sheet back to this window.
        QCOMPARE(open(BudgetKind::Current), current);
        QVERIFY(current->isActiveWindow());
        QCOMPARE(open(BudgetKind::Retirement), retirement);
        QCOMPARE(retirement->box(3)->text(), QStringLiteral("75"));
        QCOMPARE(main->findChildren<BudgetWindow*>().size(), 2);
        QVERIFY(current->testAttribute(Qt::WA_DeleteOnClose));
        // Installing twice still gives one instance.
        installBudgets(main->site());
        QCOMPARE(open(BudgetKind::Retirement), retirement);
    }

    void applyOnTheCurrentBudget_data() {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expenses");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("message");
        QTest::newRow("a monthly deposit of what is left") << "2,200.00"
                                                           << "2,000.00"
                                                           << "200.00"
                                                           << "";
        QTest::newRow("nothing left: no deposit") << ""
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("overspent") << "100"
                                   << "300"
                                   << "-200.00" << kNotNumeric;
    }
    void applyOnTheCurrentBudget() {
        QFETCH(QString, income);
        QFETCH(QString, expenses);
        QFETCH(QString, deposit);
        QFETCH(QString, message);
        enterWorkedPlan(*main);
        // The deposit of 50 and the frequency of 52 are there to be overwritten. Left blank or at
        // 12, they could not show that Apply replaces them.
        main->box(Box::txtDep)->setText(QStringLiteral("50"));
        QComboBox* frequency = main->combo(Combo::comFreq);
        frequency->setCurrentIndex(frequency->findText(QStringLiteral("52")));
        main->computeBothProjections(); // results for other figures, which must all be replaced
        messages.clear();

        QVERIFY(open(BudgetKind::Current));
        // In the row without figures the box is already blank, so setting an empty text is no
        // change. No change step runs and the result stays blank, which Apply then hands over as
        // an empty deposit.
        box(3)->setText(income);
        box(14)->setText(expenses);
        QCOMPARE(box(38)->text(), deposit.isEmpty() ? QString() : deposit);
        QTest::mouseClick(button("Command2"), Qt::LeftButton);

        QCOMPARE(frequency->currentText(), QStringLiteral("12"));
        QCOMPARE(main->box(Box::txtDep)->text(), deposit);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The overspent result of -200.00 is put into the deposit box all the same, and the main
        // screen refuses its minus sign. The focus goes to that box and there are no new results
        // to compare.
        if (!message.isEmpty()) {
            QCOMPARE(main->focusWidget(), main->box(Box::txtDep));
            return;
        }
        // The same plan computed with that monthly deposit on a screen of its own.
        PlanState expectedPs;
        InitPlanState(expectedPs);
        InMemoryScreen screen(expectedPs);
        test::enter(screen, test::kWorkedPlanEntries);
        // Set after the worked entries, so that it replaces any deposit among them.
        screen.setText(Box::txtDep, deposit.toStdString());
        ComputeSavings(expectedPs, screen);
        ComputeWithdrawals(expectedPs, screen);
        QVERIFY(expectedPs.Prompt.empty());
        for (Box b : kResults)
            QCOMPARE(main->box(b)->text(), qs(screen.text(b)));
        // The comparison above runs the same engine on both sides and would miss an error they
        // share. These fixed figures pin the row with a deposit of 200.
        if (deposit == "200.00") {
            QCOMPARE(main->box(Box::txtEndBal)->text(), QStringLiteral("$293,723.81"));
            QCOMPARE(main->box(Box::txtTrueWdr)->text(), QStringLiteral("$601.52"));
        }
    }

    void applyOnTheRetirementBudget() {
        enterWorkedPlan(*main);
        QVERIFY(open(BudgetKind::Retirement));
        type(1, QStringLiteral("2000"));
        tab();
        // The amounts are chosen to need 2601.52 - 2000 = 601.52, which is the buying power that a
        // deposit of 200 gives in the current budget's test. The solver must therefore work back
        // to $200.00.
        type(9, QStringLiteral("2601.52"));
        tab();
        QCOMPARE(box(38)->text(), QStringLiteral("601.52"));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(messages.shown().isEmpty());
        // The solver's deposit, and the buying power it gives.
        QCOMPARE(main->box(Box::txtDep)->text(), QStringLiteral("$200.00"));
        QCOMPARE(main->box(Box::txtTrueWdr)->text(), QStringLiteral("$601.52"));
        QCOMPARE(main->box(Box::txtEndBal)->text(), QStringLiteral("$293,723.81"));

        // Nothing needed: the solver asks for a goal, on the main screen.
        QTest::mouseClick(button("Command3"), Qt::LeftButton);
        QCOMPARE(box(38)->text(), QString());
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QCOMPARE(main->box(Box::txtTrueWdr)->text(), QString());
        QCOMPARE(messages.texts(), QStringList{qs(msg::kGoalNeeded)});
    }

    // A nine-digit total keeps its first digit: the box's font shrinks until it fits.
    void totalsAreShownWhole() {
        QVERIFY(open(BudgetKind::Current));
        // Read before any amount is entered, because the shrinking changes the font of the box
        // itself.
        const double own = box(kIncomeTotalBox)->font().pointSizeF();
        box(1)->setText(QStringLiteral("123456789"));
        box(9)->setText(QStringLiteral("987654321"));
        for (int n : {kIncomeTotalBox, kExpenseTotalBox, kResultBox}) {
            QLineEdit* total = box(n);
            // 123,456,789.00 has 14 characters, and the result, -864,197,532.00, has 15.
            QVERIFY2(total->text().size() >= 14, qPrintable(total->text()));
            // The full text is in the tooltip as well, for a figure that has become small.
            QCOMPARE(total->toolTip(), total->text());
            QVERIFY(QFontMetrics(total->font()).horizontalAdvance(total->text()) <=
                    total->width() - 6);
            QVERIFY(total->font().pointSizeF() < own);
        }
        QCOMPARE(box(kIncomeTotalBox)->text(), QStringLiteral("123,456,789.00"));
    }

    // After Apply the main screen, with its new results, takes the keyboard and the front;
    // the sheet stays open, and is brought back by its menu item.
    void applyBringsTheMainScreenForward_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expenses");
        // The figures give 200.00 and 601.52, amounts the main screen accepts. A refusal would
        // open a message and change who gets the keyboard.
        QTest::newRow("current: a deposit left over") << BudgetKind::Current << "2200"
                                                      << "2000";
        QTest::newRow("retirement: a buying power needed") << BudgetKind::Retirement << "2000"
                                                           << "2601.52";
    }
    void applyBringsTheMainScreenForward() {
        QFETCH(BudgetKind, kind);
        QFETCH(QString, income);
        QFETCH(QString, expenses);
        enterWorkedPlan(*main);
        QVERIFY(open(kind));
        box(1)->setText(income);
        box(9)->setText(expenses);
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(messages.shown().isEmpty());
        // The window system hands over the activation in its own time, so this waits for it
        // instead of checking once.
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main.get(); }));
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(!main->box(Box::txtEndBal)->text().isEmpty());
        QVERIFY(open(kind));
    }

    // The printout as paper shows it, read back from the PDF.
    void printoutOnPaper() {
        QVERIFY(open(BudgetKind::Current));
        type(1, QStringLiteral("2000"));
        tab();
        type(9, QStringLiteral("2487.5"));
        tab();
        // With this amount the expenses come to 2487.5 + 12.5 = 2500 and the result to -500. It
        // must print as "12.5", since printing takes the texts of the boxes and doesn't leave the
        // box first.
        type(30, QStringLiteral("12.5")); // still as typed: the focus stays in it
        dialogs.nextPrintAccepted();
        QTest::mouseClick(button("Command1"), Qt::LeftButton);

        QCOMPARE(dialogs.shown().size(), 1);
        const auto& shown = dialogs.shown().first();
        QCOMPARE(shown.kind, DialogKind::Printer);
        QCOMPARE(shown.flags, 12);
        QCOMPARE(shown.copies, 1);
        QCOMPARE(shown.ownerName, QStringLiteral("frmPreRetireBudget"));
        QVERIFY(sheet->dialog().PrinterDefault);

        const QStringList pages = paper->pages(6);
        QCOMPARE(pages.size(), 1);
        QStringList lines = pages[0].split(QLatin1Char('\n'));
        // Reading the page back can leave blanks at the ends of lines and empty lines around the
        // text. They are stripped so that lines can be compared whole and counted.
        for (QString& line : lines)
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
        // The left margin is the indent of the caption lines.
        const qsizetype margin = lines.value(2).indexOf(QLatin1Char('M'));
        QVERIFY(margin >= 0);
        for (QString& line : lines)
            line = line.mid(margin);
        // Empty lines inside the report still count; only those before the title and after the
        // result have been removed.
        QCOMPARE(lines.size(), 50);
        QCOMPARE(lines[0], QString(29, QLatin1Char(' ')) + "MONTHLY BUDGET REPORT");
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QStringLiteral("MONTHLY INCOME:"));
        QCOMPARE(lines[4], QStringLiteral("Your Salary        2,000.00"));
        QCOMPARE(lines[5], QStringLiteral("Spouse's Salary"));
        QCOMPARE(lines[12], QStringLiteral("TOTAL INCOME       2,000.00"));
        QCOMPARE(lines[15], QStringLiteral("MONTHLY EXPENSES:"));
        QCOMPARE(lines[17], QStringLiteral("Rent/Mortgage      2,487.50"));
        QCOMPARE(lines[20], QStringLiteral("Fed./State Taxes"));
        QCOMPARE(lines[38], QStringLiteral("Subscriptions      12.5"));
        QCOMPARE(lines[46], QStringLiteral("TOTAL EXPENSES     2,500.00"));
        QCOMPARE(lines[49], QStringLiteral("TOTAL REMAINING    -500.00"));
        for (int i : {3, 11, 13, 14, 16, 45, 47, 48})
            QVERIFY2(lines[i].isEmpty(), qPrintable(QString::number(i)));
        QVERIFY(messages.shown().isEmpty());
    }

    void printingACancelledOrRefusedSheet() {
        QVERIFY(open(BudgetKind::Retirement));
        type(2, QStringLiteral("300"));
        tab();
        // The refused text stays in the box with the focus still there. Neither click on Print
        // moves it, so the box isn't checked again and the count of messages stays at one.
        type(1, QStringLiteral("12.345"));
        QCOMPARE(messages.texts(), QStringList{kPeriod});

        // Cancelled: nothing printed, nothing said.
        dialogs.nextPrintCancelled();
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        QVERIFY(printer.operations().isEmpty());
        QCOMPARE(messages.shown().size(), 1);

        // Printed: the refused text as typed, the totals at their last figures.
        dialogs.nextPrintAccepted();
        QTest::mouseClick(button("Command1"), Qt::LeftButton);
        const QStringList ops = printer.operations();
        // The count covers four operations before the first row, three for each of the 38 rows,
        // eight more for the lines between the parts, and the closing "end": 4 + 114 + 8 + 1.
        QCOMPARE(ops.size(), 127);
        QCOMPARE(ops.mid(0, 2), (QStringList{"line:" + QString(29, QLatin1Char(' ')) +
                                                 "RETIREMENT MONTHLY BUDGET REPORT",
                                             "line: "}));
        QCOMPARE(ops.mid(4, 6), (QStringList{"stay:Social Security", "col:20", "line:12.345",
                                             "stay:Pension", "col:20", "line:300.00"}));
        // The income rows take 21 operations after the first four and a blank line follows at 25,
        // so the total starts at 26. It holds 300 + 12.34, from before the digit that was refused.
        QCOMPARE(ops.mid(26, 3), (QStringList{"stay:TOTAL INCOME", "col:20", "line:312.34"}));
        QCOMPARE(ops.mid(123),
                 (QStringList{"stay:WITHDRAWAL NEEDED", "col:20", "line:-312.34", "end"}));
        QCOMPARE(messages.shown().size(), 1);
    }

    void f1OnEveryControl_data() {
        QTest::addColumn<BudgetKind>("kind");
        QTest::newRow("current") << BudgetKind::Current;
        QTest::newRow("retirement") << BudgetKind::Retirement;
    }
    void f1OnEveryControl() {
        QFETCH(BudgetKind, kind);
        QVERIFY(open(kind));
        // Controls are paired with the help number they should ask for, taken from the same
        // functions for both sheets, so the loop below needs no case for the kind.
        QList<std::pair<QWidget*, int>> controls;
        for (int n = 1; n <= kBudgetBoxes; ++n)
            controls.append({box(n), BudgetWindow::boxHelpContext(kind, n)});
        controls.append({button("Command3"), BudgetWindow::clearHelpContext(kind)});
        controls.append({button("Command2"), BudgetWindow::applyHelpContext(kind)});
        controls.append({button("Command1"), BudgetWindow::printHelpContext(kind)});

        QFile file(QStringLiteral(NESTWISE_HELP_DIR "/500-budgets.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(file.readAll());
        QSet<int> contexts;
        for (const auto& [control, context] : controls) {
            // F1 is answered for the control that has the focus. The boxes are empty, so moving on
            // from one to the next gives no message.
            control->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(control, Qt::Key_F1);
            QVERIFY2(!dialogs.helpRequests().isEmpty(), qPrintable(control->objectName()));
            QCOMPARE(dialogs.helpRequests().last(), (HelpRequest{"Nestwise.Hlp", 1, context}));
            contexts.insert(context);
            // Each number has its topic: the anchor, then a heading that names the control.
            const QString anchor = QStringLiteral("<a name=\"%1\"></a>").arg(context);
            QCOMPARE(help.count(anchor), 1);
            // The heading is taken as the text between the anchor and the next tag.
            const QString heading =
                help.mid(help.indexOf(anchor) + anchor.size()).section('<', 0, 0);
            const QString name = control->accessibleName();
            // A colon at the end of the control's name is cut off first, because the heading need
            // not repeat it.
            QVERIFY2(heading.contains(name.chopped(name.endsWith(':') ? 1 : 0)),
                     qPrintable(heading + " / " + name));
        }
        // A set drops duplicates, so equal sizes mean that no two of the 41 controls share a help
        // number.
        QCOMPARE(contexts.size(), controls.size());
        const int base = BudgetWindow::helpContextBase(kind);
        // The numbers lie strictly above the base and fewer than 100 beyond it. The base itself is
        // kept for the topic of the sheet as a whole, which is looked up next.
        QVERIFY(std::all_of(contexts.begin(), contexts.end(),
                            [base](int c) { return c > base && c < base + 100; }));
        QCOMPARE(help.count(QStringLiteral("<a name=\"%1\"></a>").arg(base)), 1);
        QVERIFY(messages.shown().isEmpty());
    }
};

// Creates the application object and its event loop, which the widgets, the focus changes and the
// waits in these tests need.
QTEST_MAIN(BudgetWindowTest)
#include "BudgetWindowTest.moc"
