// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export Monthly Ledger on the main screen: the file is the ledger of the plan on the
// screen (the golden folder's ledger for its estimates), under the reports' file-name rule,
// with the results computed first; the workbook chosen in the dialog or by its typed ending;
// a failed check, a cancel and a failed write.
#include "ReportEntries.h"
#include "WindowTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace nestwise;
using namespace nestwise::test;

class LedgerExportTest : public WindowTest {
    Q_OBJECT

    QString path(const QString& relative) const { return m_folder->filePath(relative); }
    static QByteArray readFile(const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void enterCase(const char* folder) {
        std::string error;
        const Estimates e = readCaseEstimates(
            std::string(NESTWISE_TEST_DATA_DIR "/") + folder + "/estimates.rpe", error);
        QVERIFY2(error.empty(), error.c_str());
        enter(e, *main);
    }
    void beforeEach() override { m_folder = std::make_unique<QTemporaryDir>(); }

    std::unique_ptr<QTemporaryDir> m_folder;

private Q_SLOTS:
    void writesTheLedgerOfThePlanOnTheScreen() {
        enterCase("report-varied-weekly");
        dialogs.nextSaveReturns(path(QStringLiteral("my.plan.txt")));
        trigger("mnuExportLedger");
        QCOMPARE(
            readFile(path(QStringLiteral("my.csv"))),
            readFile(QStringLiteral(NESTWISE_TEST_DATA_DIR "/report-varied-weekly/ledger.csv")));
        const ShownDialog& shown = dialogs.shown().first();
        QCOMPARE(shown.kind, DialogKind::Save);
        QCOMPARE(shown.filter, QStringLiteral("CSV files|*.csv|Excel workbooks|*.xlsx"));
        QVERIFY(shown.cancelError);
        QCOMPARE(shown.ownerName, QStringLiteral("frmMain"));
        // The results were computed, as F2 does; the estimates do not count as changed.
        QVERIFY(!ps.RecalcNeeded);
        QVERIFY(!ps.EstChanged);
        QVERIFY(!box(Box::txtEndBal)->text().isEmpty());
        QVERIFY(messages.shown().isEmpty());
    }

    // After an export, Save as starts on the plan's own file, so that Enter writes the plan
    // where it came from, never under the ledger's name; a plan that has no file yet starts on
    // no name.
    void saveAsAfterAnExportOffersThePlansOwnName() {
        enterCase("report-worked-plan");
        dialogs.nextSaveReturns(path(QStringLiteral("ledger")));
        trigger("mnuExportLedger");
        dialogs.nextSaveCancelled();
        trigger("Save_as");
        QCOMPARE(dialogs.shown().last().fileName, QString());

        dialogs.nextSaveReturns(path(QStringLiteral("plan")));
        trigger("Save_as");
        dialogs.nextSaveReturns(path(QStringLiteral("ledger")));
        trigger("mnuExportLedger");
        dialogs.nextSaveAcceptsItsName();
        messages.nextAnswer(Answer::Yes); // the plan's file exists: overwrite it
        trigger("Save_as");
        QCOMPARE(dialogs.shown().last().fileName, path(QStringLiteral("plan.rpe")));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("File already exists.  Do you want to overwrite it?")});
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("ledger.csv"), QStringLiteral("plan.rpe")}));
    }

    // The second filter, or a name typed with ".xlsx" whatever the filter, gives a workbook;
    // ".csv" typed with the workbook's filter chosen gives the CSV file.
    void theWorkbookIsTheSecondChoice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::newRow("workbook filter") << "ledger" << 2 << "ledger.xlsx";
        QTest::newRow("workbook filter, other ending") << "my.plan.txt" << 2 << "my.xlsx";
        QTest::newRow("typed .xlsx") << "ledger.XLSX" << 1 << "ledger.xlsx";
        QTest::newRow("typed .csv") << "ledger.csv" << 2 << "ledger.csv";
    }
    void theWorkbookIsTheSecondChoice() {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        enterCase("report-worked-plan");
        dialogs.nextSaveReturns(path(typed), filter);
        trigger("mnuExportLedger");
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{written});
        const QByteArray bytes = readFile(path(written));
        if (written.endsWith(QLatin1String(".xlsx")))
            QVERIFY(bytes.startsWith("PK\x03\x04")); // a workbook is a zip archive
        else
            QVERIFY(bytes.startsWith("period,year,month,"));
    }

    void aFailedWorkbookWriteGivesTheErrorReport() {
        enterCase("report-worked-plan");
        dialogs.nextSaveReturns(path(QStringLiteral("missing/ledger")), 2);
        trigger("mnuExportLedger");
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral(
                     "Error number  76 was encountered.\n\rError Message:\n\rPath not found")});
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void aFailedCheckShowsItsMessageAndAsksForNoFile() {
        set(Box::txtYrs, QStringLiteral("abc"));
        trigger("mnuExportLedger");
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.texts().first(), qs(ps.Prompt));
        QVERIFY(dialogs.shown().isEmpty());
    }

    // The results compute, but the ledger's cents would not fit: its message, and no dialog.
    void figuresTooLargeForCentsShowTheMessageAndAskForNoFile() {
        enterCase("report-worked-plan");
        set(Box::txtBal, QStringLiteral("1000000000000000"));
        trigger("mnuExportLedger");
        QVERIFY(!box(Box::txtEndBal)->text().isEmpty());
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("This amount makes the figures too large to compute.  "
                                            "Enter a smaller amount.")});
        QVERIFY(dialogs.shown().isEmpty());
    }

    void aCancelWritesNothingAndAFailedWriteGivesTheErrorReport() {
        enterCase("report-worked-plan");
        dialogs.nextSaveCancelled();
        trigger("mnuExportLedger");
        QVERIFY(messages.shown().isEmpty());

        dialogs.nextSaveReturns(path(QStringLiteral("missing/ledger")));
        trigger("mnuExportLedger");
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(messages.texts().last(),
                 QStringLiteral(
                     "Error number  76 was encountered.\n\rError Message:\n\rPath not found"));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_MAIN(LedgerExportTest)
#include "LedgerExportTest.moc"
