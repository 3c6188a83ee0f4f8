// SPDX-License-Identifier: GPL-3.0-or-later
// The window rules of platform/ on their own: one message box at a time across the program,
// and the check of a box when it is left (after the focus settles, in order, stopping at the
// first refusal, never while a message box is open, and holding back a click it refused).
#include "DesktopServices.h"
#include "LeaveChecks.h"
#include "PlatformTests.h"
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "Services.h"
#include "ShownOnce.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace nestwise;
using nestwise::test::RecordingPrintSurface;
using nestwise::test::ScriptedDialogs;
using nestwise::test::ScriptedMessageBoxes;

class WindowRulesTest : public QObject {
    Q_OBJECT

    ScriptedMessageBoxes boxes;
    RecordingPrintSurface printer;
    ScriptedDialogs dialogs;

    // A window with three boxes whose texts pass unless they read "bad".
    struct Window {
        QWidget widget;
        QLineEdit* a = new QLineEdit(&widget);
        QLineEdit* b = new QLineEdit(&widget);
        QLineEdit* c = new QLineEdit(&widget);
        QPushButton* button = new QPushButton(QStringLiteral("Go"), &widget);
        QStringList checked;
        int clicks = 0;
        LeaveChecks* checks = nullptr;

        explicit Window(OneMessageAtATime& messages) {
            checks = new LeaveChecks(&widget, messages, [this](QWidget* box) {
                auto* edit = static_cast<QLineEdit*>(box);
                checked << edit->objectName();
                return edit->text() == QLatin1String("bad")
                           ? std::optional<Refusal>(Refusal{edit->objectName() + " refused"})
                           : std::nullopt;
            });
            int n = 0;
            for (QLineEdit* e : {a, b, c}) {
                e->setObjectName(QStringLiteral("box%1").arg(++n));
                e->move(0, 30 * n);
                checks->watch(e);
            }
            button->move(0, 120);
            checks->holdBackClick(button, [this] { ++clicks; });
            widget.show();
            widget.activateWindow();
        }
    };

private Q_SLOTS:
    void init() { boxes.clear(); }
    void cleanup() {
        QVERIFY2(!boxes.anyInsideAnother(), "a message box opened inside another");
        NESTWISE_VERIFY_SCRIPT(boxes);
    }

    void oneMessageAtATime() {
        OneMessageAtATime guard(boxes);
        Answer inner = Answer::Yes;
        boxes.setWhileOpen([&](const QString& text) {
            QVERIFY(guard.isOpen());
            if (text == QStringLiteral("first")) {
                guard.message(nullptr, QStringLiteral("on top"));
                inner = guard.question(nullptr, QStringLiteral("asked on top"));
            }
        });
        guard.message(nullptr, QStringLiteral("first"));
        boxes.setWhileOpen({});
        QVERIFY(!guard.isOpen());
        QCOMPARE(inner, Answer::Cancel);
        boxes.nextAnswer(Answer::No);
        QCOMPARE(guard.question(nullptr, QStringLiteral("after")), Answer::No);
        QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("first"), QStringLiteral("after")}));
    }

    // A box takes the activation while it stands; when it closes, the window it was shown for
    // has it again, so the person can type on at once.
    void theWindowIsActiveAgainAfterItsBox() {
        OneMessageAtATime guard(boxes);
        Window w(guard);
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        boxes.setWhileOpen([](const QString&) {
            QWidget box;
            box.show();
            box.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&box));
            box.hide();
            QTRY_VERIFY(!QApplication::activeWindow());
        });
        guard.message(w.a, QStringLiteral("a message"));
        boxes.setWhileOpen({});
        QTRY_COMPARE(QApplication::activeWindow(), &w.widget);
    }

    // A window shown once and then minimised comes back restored, raised and active.
    void bringingToFrontRestoresAMinimisedWindow() {
        ShownOnce<QWidget> holder;
        QWidget* w = holder.show([] {
            auto* made = new QWidget;
            made->setAttribute(Qt::WA_DeleteOnClose);
            return made;
        });
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->showMinimized();
        QVERIFY(w->isMinimized());
        holder.bringToFront();
        QVERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(holder.getOrMake([] { return static_cast<QWidget*>(nullptr); }), w);
        w->close();
        QTRY_VERIFY(!holder.get());
    }

    // The program's real boxes: the help viewer's "not found" message, asked for while a box
    // stands open, is not shown on top of it.
    void theHelpViewerTakesItsTurnWithTheOtherBoxes() {
        DesktopServices desktop;
        int open = -1;
        QTimer::singleShot(0, this, [&] {
            // Counts the boxes in the innermost open one, then closes them all.
            QTimer::singleShot(0, this, [&] {
                open = 0;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    if (box && box->isVisible()) {
                        ++open;
                        box->reject();
                    }
                }
            });
            desktop.help().show(QStringLiteral("no-such-help-file.Hlp"), 3, 0);
        });
        desktop.services().messages.message(nullptr, QStringLiteral("first"));
        QCOMPARE(open, 1);
    }

    void checksRunInOrderUntilTheFirstRefusal() {
        Services services(boxes, printer, dialogs.factory());
        Window w(services.messages);
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.a->setFocus(Qt::OtherFocusReason);
        w.b->setText(QStringLiteral("bad"));
        // Two boxes left before the checks can run: both are checked, in that order.
        w.b->setFocus(Qt::TabFocusReason);
        w.c->setFocus(Qt::TabFocusReason);
        QVERIFY(w.checked.isEmpty()); // not in the middle of the focus change
        QTest::qWait(0);
        QCOMPARE(w.checked, (QStringList{"box1", "box2"}));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("box2 refused")});
        QCOMPARE(QApplication::focusWidget(), w.b);
        QCOMPARE(w.b->text(), QStringLiteral("bad"));
    }

    void noCheckForAnotherWindowOrWhileABoxIsOpen() {
        Services services(boxes, printer, dialogs.factory());
        Window w(services.messages);
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.a->setText(QStringLiteral("bad"));
        w.a->setFocus(Qt::OtherFocusReason);
        w.b->setFocus(Qt::ActiveWindowFocusReason);
        boxes.setWhileOpen([&](const QString&) { w.c->setFocus(Qt::TabFocusReason); });
        w.b->setFocus(Qt::OtherFocusReason);
        services.messages.message(&w.widget, QStringLiteral("open"));
        boxes.setWhileOpen({});
        QTest::qWait(0);
        QVERIFY(w.checked.isEmpty());
    }

    void aRefusedClickIsHeldBack() {
        Services services(boxes, printer, dialogs.factory());
        Window w(services.messages);
        QVERIFY(QTest::qWaitForWindowActive(&w.widget));
        w.a->setText(QStringLiteral("bad"));
        w.a->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.clicks, 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("box1 refused")});
        QCOMPARE(QApplication::focusWidget(), w.a);

        w.a->setText(QStringLiteral("good"));
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.clicks, 1);
    }
};

int runWindowRulesTest(int argc, char** argv) {
    WindowRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowRulesTest.moc"
