// SPDX-License-Identifier: GPL-3.0-or-later
// Keys typed with Alt never land in an entry box; plain typing, Shift and AltGr still do.
#include "KeyGuards.h"
#include "PlatformTests.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace nestwise;

class KeyGuardsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void altLettersNeverLandInABox_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << int(Qt::NoModifier) << QStringLiteral("c");
        QTest::newRow("shift") << int(Qt::ShiftModifier) << QStringLiteral("C");
        QTest::newRow("alt") << int(Qt::AltModifier) << QString();
        QTest::newRow("alt shift") << int(Qt::AltModifier | Qt::ShiftModifier) << QString();
        QTest::newRow("altgr") << int(Qt::GroupSwitchModifier) << QStringLiteral("c");
    }
    void altLettersNeverLandInABox() {
        QFETCH(int, modifiers);
        AltTextGuard guard;
        qApp->installEventFilter(&guard);
        QLineEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const auto mods = Qt::KeyboardModifiers(modifiers);
        const QString text = (mods & Qt::ShiftModifier) ? QStringLiteral("C") : QStringLiteral("c");
        QTest::sendKeyEvent(QTest::KeyAction::Click, &box, Qt::Key_C, text, mods);
        QTEST(box.text(), "typed");
        qApp->removeEventFilter(&guard);
    }
};

int runKeyGuardsTest(int argc, char** argv) {
    KeyGuardsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyGuardsTest.moc"
