// SPDX-License-Identifier: GPL-3.0-or-later
// Keys typed with Alt never land in an entry box; plain typing, Shift and AltGr still do. A
// figure box shows its whole figure, however long.
#include "KeyGuards.h"
#include "PlatformTests.h"
#include "WholeFigures.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using namespace nestwise;

// Checks two event filters and one text-box helper by driving real, visible line edits and reading
// back what they hold. Each filter is installed on the whole application before its box gets input
// and removed again at the end, so it does not reach into the next test. The keyboard cases run
// once for each data row, while the paste and figure cases walk one box through several states in
// order.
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
        // The event carries its character even when Alt is held, so an empty box shows that the
        // guard stopped it.
        const QString text = (mods & Qt::ShiftModifier) ? QStringLiteral("C") : QStringLiteral("c");
        QTest::sendKeyEvent(QTest::KeyAction::Click, &box, Qt::Key_C, text, mods);
        QTEST(box.text(), "typed");
        qApp->removeEventFilter(&guard);
    }

    // A paste of several lines becomes one line: line breaks turn into nothing and other
    // control characters are dropped, wherever the cursor stood.
    void aPasteNeverLeavesALineBreakInABox() {
        EntryTextGuard guard;
        qApp->installEventFilter(&guard);
        QLineEdit box;
        QStringList seen;
        connect(&box, &QLineEdit::textChanged, &box, [&seen](const QString& t) { seen << t; });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setText(QStringLiteral("$1,"));
        QGuiApplication::clipboard()->setText(QStringLiteral("100\n200\r\t\u2028"));
        box.paste();
        // Of the nine pasted characters only the six digits survive, and the cursor ends after
        // them: 3 + 6 = 9.
        QCOMPARE(box.text(), QStringLiteral("$1,100200"));
        QCOMPARE(box.cursorPosition(), 9);
        box.setCursorPosition(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("9\n"));
        box.paste();
        QCOMPARE(box.text(), QStringLiteral("$91,100200"));
        QCOMPARE(box.cursorPosition(), 2);
        // Listeners to textChanged must end up with the cleaned text too, not with the raw paste.
        QCOMPARE(seen.last(), QStringLiteral("$91,100200"));
        qApp->removeEventFilter(&guard);
    }

    void aFigureTooWideForItsBoxIsShownWhole() {
        QLineEdit box;
        box.setAlignment(Qt::AlignRight);
        box.setFixedWidth(112);
        QFont own = box.font();
        own.setPointSizeF(9.75);
        box.setFont(own);
        keepFiguresWhole(&box);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        box.setText(QStringLiteral("$1,234.56"));
        QCOMPARE(box.font().pointSizeF(), 9.75);
        const QString huge = QStringLiteral("$12,057,885,756,919.40");
        // Makes sure the figure really is too wide at 9.75 points; otherwise the shrinking checked
        // below would prove nothing.
        QVERIFY(QFontMetrics(own).horizontalAdvance(huge) > box.width());
        box.setText(huge);
        QVERIFY(box.font().pointSizeF() < 9.75);
        // Leaves 8 pixels for the frame and margins: in this box of 112 the text may take at most
        // 104.
        QVERIFY(QFontMetrics(box.font()).horizontalAdvance(huge) <= box.width() - 8);
        QCOMPARE(box.toolTip(), huge);
        QCOMPARE(box.text(), huge); // the figure itself is never changed

        box.setText(QStringLiteral("$0.00")); // a short figure takes the box's own size again
        QCOMPARE(box.font().pointSizeF(), 9.75);
    }
};

int runKeyGuardsTest(int argc, char** argv) {
    KeyGuardsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "KeyGuardsTest.moc"
