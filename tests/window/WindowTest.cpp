// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTest.h"

#include <QApplication>

namespace nestwise::test {

void WindowTest::startMain(PrintSurface* surface, DialogFactory makeDialog) {
    // A window still stands here when a test calls this a second time. It is built over *services,
    // so it goes before the next assignment destroys the old Services.
    main.reset();
    services = std::make_unique<Services>(messages, surface ? *surface : printSurface(),
                                          makeDialog ? std::move(makeDialog) : dialogs.factory());
    main = std::make_unique<frmMain>(ps, *services);
    main->setEndProgram([this] { ++programEnds; });
    install(*main);
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
}

void WindowTest::pressF1On(QWidget* window, QWidget* target) {
    if (target == window) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        window->setFocus(Qt::OtherFocusReason);
    } else {
        target->setFocus(Qt::TabFocusReason);
    }
    // Focus can arrive late, so this retries; on failure it returns and F1 is never sent.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_F1);
}

void WindowTest::init() {
    messages.clear();
    dialogs.clear();
    printer.clear();
    programEnds = 0;
    // Runs after the clearing, so answers a hook scripts here are still there for the test.
    beforeEach();
    startMain();
}

void WindowTest::cleanup() {
    // A failed check returns at once, skipping the resets and afterEach() below.
    QVERIFY2(!messages.anyInsideAnother(), "a message box opened inside another");
    NESTWISE_VERIFY_SCRIPT(messages);
    NESTWISE_VERIFY_SCRIPT(dialogs);
    main.reset();
    services.reset();
    afterEach();
}

} // namespace nestwise::test
