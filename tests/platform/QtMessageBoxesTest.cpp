// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop message boxes, up to the point where a box would appear: the stored line
// breaks shown as line breaks, and the plain look of the box.
#include "QtMessageBoxes.h"
#include "PlatformTests.h"

#include <QMessageBox>
#include <QtTest>

// Checks how a message is made ready for the screen, without opening a box. Stored text marks a
// line break with a line feed followed by a carriage return, and the conversion turns each such
// pair into a single line feed. The box set-up is then checked on a message that holds both a
// stored break and something that looks like markup.
class QtMessageBoxesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedLineBreaksShowAsLineBreaks_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("onScreen");
        QTest::newRow("one break") << QStringLiteral("Invalid entry\n\rEnter a number")
                                   << QStringLiteral("Invalid entry\nEnter a number");
        // Four stored characters become two line feeds, so the blank line between the sentences is
        // kept.
        QTest::newRow("two breaks in a row")
            << QStringLiteral("Saved.\n\r\n\rContinue?") << QStringLiteral("Saved.\n\nContinue?");
        QTest::newRow("break at the end") << QStringLiteral("Done\n\r") << QStringLiteral("Done\n");
        QTest::newRow("no break") << QStringLiteral("Plain") << QStringLiteral("Plain");
        // The order of the two characters matters: here no line feed is followed by a carriage
        // return, so the text passes through unchanged.
        QTest::newRow("carriage return first is no stored break")
            << QStringLiteral("A\r\nB") << QStringLiteral("A\r\nB");
    }
    void storedLineBreaksShowAsLineBreaks() {
        QFETCH(QString, stored);
        QFETCH(QString, onScreen);
        QCOMPARE(nestwise::screenText(stored), onScreen);
    }

    void boxIsPlain_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("buttons");
        QTest::newRow("message") << false << int(QMessageBox::Ok);
        // The buttons are compared as one combined value, so an extra button fails the test just
        // as a missing one does.
        QTest::newRow("question") << true
                                  << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    void boxIsPlain() {
        QFETCH(bool, question);
        QFETCH(int, buttons);
        QMessageBox box;
        nestwise::setUpMessageBox(box, QStringLiteral("Balance <b>must</b>\n\rbe positive"),
                                  question);
        QCOMPARE(box.windowTitle(), QStringLiteral("Nestwise"));
        QCOMPARE(box.icon(), QMessageBox::NoIcon);
        QCOMPARE(int(box.standardButtons()), buttons);
        // What the user typed shows as typed, never as markup.
        QCOMPARE(box.textFormat(), Qt::PlainText);
        // The tags stay as literal text while the stored break is converted, so the set-up has to
        // apply the same conversion as screenText.
        QCOMPARE(box.text(), QStringLiteral("Balance <b>must</b>\nbe positive"));
    }
};

int runQtMessageBoxesTest(int argc, char** argv) {
    QtMessageBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtMessageBoxesTest.moc"
