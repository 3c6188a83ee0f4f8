// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an estimates file named on the command line: the plan is taken in through the steps
// of File > Open, and a file that cannot be read gives its error report over a new plan.
#include "Run.h"
#include "WindowTest.h"

#include <QTemporaryDir>

using namespace nestwise;
using namespace nestwise::test;

class StartTest : public WindowTest {
    Q_OBJECT

private Q_SLOTS:

    void aFileOnTheCommandLineIsOpened() {
        const QString path =
            QStringLiteral(NESTWISE_TEST_DATA_DIR "/report-worked-plan/estimates.rpe");
        openAtStart(*main, path);
        QTRY_COMPARE(box(Box::txtBal)->text(), QStringLiteral("10000"));
        QCOMPARE(box(Box::txtDep)->text(), QStringLiteral("200"));
        QCOMPARE(box(Box::txtRYrs)->text(), QStringLiteral("25"));
        QCOMPARE(ps.CurFile, path.toStdString());
        QVERIFY(!ps.EstChanged);
        QVERIFY(ps.RecalcNeeded);
    }

    void aMissingFileGivesItsErrorReportAndANewPlan() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.rpe"));
        openAtStart(*main, path);
        QTRY_COMPARE(messages.texts(),
                     QStringList{QStringLiteral("Error number  53 was encountered.\n\rError "
                                                "Message:\n\rFile not found")});
        QCOMPARE(box(Box::txtBal)->text(), QString());
        QCOMPARE(box(Box::txtInt)->text(), QStringLiteral("11"));
        QVERIFY(ps.CurFile.empty());
        QVERIFY(ps.FileName.empty());
        QVERIFY(!ps.EstChanged);
    }
};

QTEST_MAIN(StartTest)
#include "StartTest.moc"
