// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an estimates file named on the command line: the plan is taken in through the steps
// of File > Open, and a file that cannot be read gives its error report over a new plan.
#include "MainWindowFixture.h"
#include "Run.h"

#include <QTemporaryDir>

using namespace nestwise;
using namespace nestwise::test;

class StartTest : public QObject {
    Q_OBJECT

    MainWindowFixture f;

private Q_SLOTS:
    void init() { f.open(); }
    void cleanup() {
        NESTWISE_VERIFY_SCRIPT(f.messages);
        NESTWISE_VERIFY_SCRIPT(f.dialogs);
        QVERIFY(!f.messages.anyInsideAnother());
        f.close();
    }

    void aFileOnTheCommandLineIsOpened() {
        const QString path =
            QStringLiteral(NESTWISE_TEST_DATA_DIR "/report-worked-plan/estimates.rpe");
        openAtStart(*f.window, path);
        QTRY_COMPARE(f.box(Box::txtBal)->text(), QStringLiteral("10000"));
        QCOMPARE(f.box(Box::txtDep)->text(), QStringLiteral("200"));
        QCOMPARE(f.box(Box::txtRYrs)->text(), QStringLiteral("25"));
        QCOMPARE(f.ps.CurFile, path.toStdString());
        QVERIFY(!f.ps.EstChanged);
        QVERIFY(f.ps.RecalcNeeded);
    }

    void aMissingFileGivesItsErrorReportAndANewPlan() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.rpe"));
        openAtStart(*f.window, path);
        QTRY_COMPARE(f.messages.texts(),
                     QStringList{QStringLiteral("Error number  53 was encountered.\n\rError "
                                                "Message:\n\rFile not found")});
        QCOMPARE(f.box(Box::txtBal)->text(), QString());
        QCOMPARE(f.box(Box::txtInt)->text(), QStringLiteral("11"));
        QVERIFY(f.ps.CurFile.empty());
        QVERIFY(f.ps.FileName.empty());
        QVERIFY(!f.ps.EstChanged);
    }
};

QTEST_MAIN(StartTest)
#include "StartTest.moc"
