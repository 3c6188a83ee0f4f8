// The main window as a person first meets it.
#include "frmMain.h"
#include "PlanState.h"

#include <QtTest>

using nestwise::frmMain;
using nestwise::PlanState;

class frmMainTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithItsCaptionAndStartFlags() {
        PlanState ps;
        ps.EstChanged = true;
        frmMain window(ps);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("$$$ Nestwise $$$                      Main Screen"));
        QCOMPARE(window.size(), QSize(636, 390));
        QVERIFY(!ps.EstChanged);
        QVERIFY(ps.RecalcNeeded);
    }
};

QTEST_MAIN(frmMainTest)
#include "frmMainTest.moc"
