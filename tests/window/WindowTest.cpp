// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTest.h"

#include <QApplication>
#include <QImage>

namespace nestwise::test {

// Builds the main window over scripted services before each test function and tears it down after,
// checking that the scripts were used up. init() empties the recorders and then calls startMain(),
// which a test may call again for a fresh window over other services. The remaining helpers fill
// in a plan, send F1, and reduce a widget to a comparable path or number.
void WindowTest::startMain(PrintSurface* surface, DialogFactory makeDialog) {
    // The old window goes first, because it was built over the services replaced next.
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

QString WindowTest::pathOf(const QWidget* w, const QWidget* window) {
    QStringList parts;
    for (const QObject* o = w; o; o = o->parent()) {
        QString part = o->objectName();
        // A nameless QLabel that is its parent's fourth child becomes "QLabel#3", so the path
        // depends on creation order.
        if (part.isEmpty() && o->parent())
            part = QStringLiteral("%1#%2")
                       .arg(QString::fromLatin1(o->metaObject()->className()))
                       .arg(o->parent()->children().indexOf(const_cast<QObject*>(o)));
        parts.prepend(part);
        if (o == window) break;
    }
    return parts.join(QLatin1Char('/'));
}

QString WindowTest::pixelsOf(QWidget* w) {
    const QImage image = w->grab().toImage();
    return QString::number(
        qHashBits(image.constBits(), static_cast<std::size_t>(image.sizeInBytes())));
}

void WindowTest::enterFullyTaxedPlan() {
    choose(Combo::comType, qs(kFullyTaxed));
    set(Box::txtBal, QStringLiteral("10000"));
    set(Box::txtDep, QStringLiteral("200"));
    set(Box::txtYrs, QStringLiteral("20"));
    set(Box::txtRYrs, QStringLiteral("25"));
}

void WindowTest::pressF1On(QWidget* window, QWidget* target) {
    if (target == window) {
        // A control inside the window may still hold the focus, and F1 would then be asked for
        // that control.
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        window->setFocus(Qt::OtherFocusReason);
    } else {
        target->setFocus(Qt::TabFocusReason);
    }
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_F1);
}

void WindowTest::init() {
    messages.clear();
    dialogs.clear();
    printer.clear();
    programEnds = 0;
    // Runs after the clearing, so answers scripted in the hook survive into startMain().
    beforeEach();
    startMain();
}

void WindowTest::cleanup() {
    QVERIFY2(!messages.anyInsideAnother(), "a message box opened inside another");
    NESTWISE_VERIFY_SCRIPT(messages);
    NESTWISE_VERIFY_SCRIPT(dialogs);
    main.reset();
    services.reset();
    afterEach();
}

} // namespace nestwise::test
