// SPDX-License-Identifier: GPL-3.0-or-later
// The estimates file: its layout, round trips through memory, tolerant reading, the checks
// that refuse a damaged file, and the File menu's commands over real files.
#include "EstimatesFile.h"
#include "FileCommands.h"
#include "FileSizeLimit.h"
#include "StrangeFiles.h"
#include "WindowTest.h"

#include "EngineText.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace nestwise;
using namespace nestwise::test;

namespace {

// A plan with every field of the file filled.
Estimates fullPlan() {
    // Cell 0 of the lists and of both budget arrays is left alone here. The file holds cells 1 to
    // 99 of each list and 1 to 38 of each budget, so anything put in cell 0 would be lost and
    // break the round trip comparison.
    Estimates e;
    e.planTypeCode = 3;
    e.frequencyCode = 1;
    e.entries = {QStringLiteral("$1,200"), QStringLiteral("Varied"), QString(),
                 QStringLiteral("20"),     QStringLiteral("Varied"), QStringLiteral("25"),
                 QStringLiteral("3"),      QStringLiteral("7"),      QStringLiteral("30"),
                 QStringLiteral("25"),     QStringLiteral("601.52")};
    // Each cell is a value right-aligned in 15 characters, two blanks, then a second number. Only
    // some cells are filled, so the empty ones have to survive the round trip as well.
    for (int c = 1; c <= 20; ++c)
        e.lists[0][static_cast<std::size_t>(c)] = "            250  1";
    e.lists[2][1] = "             11  5";
    e.lists[2][2] = "            7.5  15";
    e.lists[4][99] = "              3  1";
    for (int n = 1; n <= 38; ++n) {
        e.curBudget[static_cast<std::size_t>(n)] = n * 101.25;
        e.retBudget[static_cast<std::size_t>(n)] = -n * 0.01;
    }
    // Replaces the 3847.5 the loop put here with a negative whole number, which the layout test
    // expects to be written as -500 without a decimal point.
    e.curBudget[38] = -500;
    e.retBudget[1] = 0.1 + 0.2; // needs all 17 digits to read back the same
    return e;
}

// The file the writer makes of a plan whose numbers are all finite.
QByteArray written(const Estimates& e) {
    // writeEstimates gives either the bytes or a FileError. A refusal ends the whole test program
    // with its description, so callers can use the result unchecked; tests that expect a refusal
    // call writeEstimates themselves.
    auto bytes = writeEstimates(e);
    if (const FileError* refused = std::get_if<FileError>(&bytes))
        qFatal("refused: %s", qPrintable(refused->description));
    return std::get<QByteArray>(bytes);
}

// Joins lines with CR LF and ends the last one too. Pieces cut from a written file by split('\n')
// still carry their own CR, so those lines end in CR CR LF here, which the reader has to accept.
QByteArray lines(const QList<QByteArray>& l) {
    return l.join("\r\n") + "\r\n";
}

} // namespace

// Each test drives the real window through its menu actions. Answers for message boxes and file
// dialogs are queued before the action that asks for them, in two separate queues, and the texts
// and dialogs shown are checked afterwards. The state ps and the boxes on the screen show what a
// command did to the plan.
class EstimatesFileTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Only builds a name inside the temporary folder; it neither creates nor checks the file.
    QString path(const char* name) const { return dir->filePath(QString::fromLatin1(name)); }

    // Assigning a new folder destroys the former one, which removes its files. Tests and data rows
    // can therefore use the same names, such as existing.rpe, without meeting what an earlier one
    // left.
    void beforeEach() override { dir = std::make_unique<QTemporaryDir>(); }

private Q_SLOTS:
    void layoutOfTheFile() {
        const QByteArray bytes = written(fullPlan());
        const QList<QByteArray> l = bytes.split('\n');
        // split gives one piece more than there are line feeds, so 584 ended lines make 585 pieces
        // and the last is empty.
        QCOMPARE(l.size(), 585); // 584 lines, each ended by CR LF
        QVERIFY(l.last().isEmpty());
        for (qsizetype i = 0; i < 584; ++i)
            QVERIFY2(l[i].endsWith('\r'), qPrintable(QString::number(i + 1)));
        // The positions follow from the layout: 2 codes, 11 entries, 5 lists of 99 cells, then 2
        // budgets of 38. Counted from 0, cell c of list k is at 13 + 99 * k + c - 1, so list 2
        // cell 1 is at 211 and list 4 cell 99 at 507. The budgets begin at 508 and 546.
        QCOMPARE(l[0], QByteArray("3\r"));
        QCOMPARE(l[1], QByteArray("1\r"));
        QCOMPARE(l[2], QByteArray("\"$1,200\"\r"));
        QCOMPARE(l[4], QByteArray("\"\"\r"));
        QCOMPARE(l[13], QByteArray("\"            250  1\"\r"));
        QCOMPARE(l[211], QByteArray("\"             11  5\"\r")); // IntVarList cell 1
        QCOMPARE(l[507], QByteArray("\"              3  1\"\r")); // InfVarList cell 99
        QCOMPARE(l[508], QByteArray("101.25\r"));                 // CurBudget(1)
        QCOMPARE(l[545], QByteArray("-500\r"));                   // CurBudget(38)
        QCOMPARE(l[583], QByteArray("-0.38\r"));                  // RetBudget(38)
    }

    void roundTripIsExactAndByteIdentical() {
        const Estimates plan = fullPlan();
        const QByteArray first = written(plan);
        auto read = readEstimates(first);
        QVERIFY(std::holds_alternative<Estimates>(read));
        QVERIFY(std::get<Estimates>(read) == plan);
        // Writing the plan that was read must give the same bytes, so opening and saving an
        // unchanged plan does not alter its file.
        QCOMPARE(written(std::get<Estimates>(read)), first);
    }

    // The extremes of a double are written in full and read back to the same value.
    void largestFiniteBudgetValuesReadBack() {
        Estimates plan = fullPlan();
        const double max = std::numeric_limits<double>::max();
        for (int n = 1; n <= 38; ++n) {
            // Odd boxes take the largest double and even ones its negative. The other budget pairs
            // the smallest value above zero with the one just below the largest, where a single
            // digit lost in writing would read back as a different number.
            plan.curBudget[static_cast<std::size_t>(n)] = n % 2 ? max : -max;
            plan.retBudget[static_cast<std::size_t>(n)] =
                n % 2 ? std::numeric_limits<double>::denorm_min() : std::nextafter(max, 0.0);
        }
        const QByteArray bytes = written(plan);
        auto read = readEstimates(bytes);
        QVERIFY(std::holds_alternative<Estimates>(read));
        QVERIFY(std::get<Estimates>(read) == plan);
        QCOMPARE(written(std::get<Estimates>(read)), bytes);
    }

    // A number the reader could not take back is never written: the writer refuses the whole
    // file, and Save reports it and leaves the file on the disk as it was.
    void nonFiniteNumberIsNeverWritten_data() {
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("budgetBox");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("line");
        const double inf = std::numeric_limits<double>::infinity();
        // The line is counted from 1, as in the message: 508 + box for the current budget and 546
        // + box for the retirement budget. Box 8 gives 516, current box 38 gives 546 and
        // retirement box 1 gives 547, so the last two rows sit on both sides of the border between
        // the budgets.
        QTest::newRow("current total overflowed") << true << 8 << inf << 516;
        QTest::newRow("current result below") << true << 38 << -inf << 546;
        QTest::newRow("retirement not a number")
            << false << 1 << std::numeric_limits<double>::quiet_NaN() << 547;
    }
    void nonFiniteNumberIsNeverWritten() {
#ifndef QT_NO_DEBUG
        QSKIP("the number writer asserts finite values in a debug build");
#endif
        QFETCH(bool, current);
        QFETCH(int, budgetBox);
        QFETCH(double, value);
        QFETCH(int, line);
        Estimates plan = fullPlan();
        (current ? plan.curBudget : plan.retBudget)[static_cast<std::size_t>(budgetBox)] = value;
        // Called directly and not through written(), which would end the program on the refusal
        // this test expects.
        const auto refused = writeEstimates(plan);
        QVERIFY(std::holds_alternative<FileError>(refused));
        QCOMPARE(std::get<FileError>(refused).number, 6);
        QCOMPARE(std::get<FileError>(refused).description,
                 QStringLiteral("Overflow: line %1 would hold no number").arg(line));

        // This first save makes a good file and ties the estimates to it, so the second save goes
        // straight to kept.rpe without asking for a name.
        dialogs.nextSaveReturns(path("kept"));
        trigger("save");
        QFile file(path("kept.rpe"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        (current ? ps.CurBudget : ps.RetBudget)[static_cast<std::size_t>(budgetBox)] = value;
        set(Box::txtBal, QStringLiteral("999"));
        dialogs.nextSaveCancelled(); // after the failed write Save offers its dialog
        trigger("save");
        // Two messages come from one Save: the error report, then the answer to the cancelled
        // dialog, which hands back an empty name. The error number is put in with a leading blank,
        // hence the two blanks before the 6.
        QCOMPARE(messages.texts(),
                 (QStringList{QStringLiteral("Error number  6 was encountered.\n\rError "
                                             "Message:\n\rOverflow: line %1 would hold no number")
                                  .arg(line),
                              QStringLiteral("No file name entered")}));
        // The flag must stay set after a failed write, or a later New, Open or Exit would drop the
        // estimates without asking.
        QVERIFY(ps.EstChanged);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A line break or another control character in a text never reaches the file: each field
    // stays on its line, and what is read back is the text without them.
    void textsStayOnTheirLine_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("stored");
        QTest::newRow("pasted line feed") << QStringLiteral("100\n200") << QStringLiteral("100200");
        QTest::newRow("line end of another system")
            << QStringLiteral("1\r\n2\r3") << QStringLiteral("123");
        QTest::newRow("tab and other controls")
            << QStringLiteral("\t5\x01\x7f") + QChar(0x85) << QStringLiteral("5");
        // These two separators lie outside the ASCII and Latin-1 control characters, so a filter
        // that looks only at those ranges would let them through.
        QTest::newRow("unicode line separators")
            << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029)
            << QStringLiteral("ab");
        QTest::newRow("quotes and letters beyond ASCII stay")
            << QStringLiteral("\"Z\u00fcrich\" \u20ac5")
            << QStringLiteral("\"Z\u00fcrich\" \u20ac5");
    }
    void textsStayOnTheirLine() {
        QFETCH(QString, held);
        QFETCH(QString, stored);
        Estimates plan = fullPlan();
        // All entries, a cell in the middle and the last cell of the last list get the text, so
        // each place where the writer puts out a text is covered.
        for (QString& entry : plan.entries)
            entry = held;
        plan.lists[1][7] = held.toStdString();
        plan.lists[4][99] = held.toStdString();
        const QByteArray bytes = written(plan);
        // Exactly one line feed and one CR for each of the 584 lines shows that no break from a
        // text got into the file.
        QCOMPARE(bytes.count('\n'), 584);
        QCOMPARE(bytes.count('\r'), 584);
        auto read = readEstimates(bytes);
        QVERIFY(std::holds_alternative<Estimates>(read));
        const Estimates& back = std::get<Estimates>(read);
        for (const QString& entry : back.entries)
            QCOMPARE(entry, stored);
        QCOMPARE(QString::fromStdString(back.lists[1][7]), stored);
        QCOMPARE(QString::fromStdString(back.lists[4][99]), stored);
        // The budgets follow all the texts, so one extra line above would shift them and show up
        // here.
        QCOMPARE(back.curBudget, plan.curBudget);
        QCOMPARE(back.retBudget, plan.retBudget);
    }

    // A code outside the known ones does not make the file unreadable: frequency 0 and 9 both come
    // back as 6, and plan type 7 as 3. A number may have blanks around it or lack the zero before
    // its point, so .5 reads as 0.5.
    void codesAndNumbersAreReadTolerantly_data() {
        QTest::addColumn<QByteArray>("typeLine");
        QTest::addColumn<QByteArray>("freqLine");
        QTest::addColumn<QByteArray>("budgetLine");
        QTest::addColumn<int>("planType");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<double>("budget");
        QTest::newRow("frequency none reads as one a year")
            << QByteArray("1") << QByteArray("0") << QByteArray("0") << 1 << 6 << 0.0;
        QTest::newRow("unknown plan type reads as fully taxed")
            << QByteArray("7") << QByteArray("9") << QByteArray(".5") << 3 << 6 << 0.5;
        QTest::newRow("leading zero and blanks")
            << QByteArray(" 2 ") << QByteArray("3") << QByteArray("0.5") << 2 << 3 << 0.5;
        QTest::newRow("weekly") << QByteArray("1") << QByteArray("1") << QByteArray("-12.34") << 1
                                << 1 << -12.34;
    }
    void codesAndNumbersAreReadTolerantly() {
        QFETCH(QByteArray, typeLine);
        QFETCH(QByteArray, freqLine);
        QFETCH(QByteArray, budgetLine);
        QList<QByteArray> l = written(fullPlan()).split('\n');
        // The type line gets no CR while the frequency line does, so line ends of both kinds stand
        // in one file.
        l[0] = typeLine;
        l[1] = freqLine + "\r";
        l[508] = budgetLine; // no CR: a file with bare line feeds reads too
        auto read = readEstimates(l.join('\n'));
        QVERIFY(std::holds_alternative<Estimates>(read));
        const Estimates& e = std::get<Estimates>(read);
        QTEST(e.planTypeCode, "planType");
        QTEST(e.frequencyCode, "frequency");
        QTEST(e.curBudget[1], "budget");
    }

    void textsReadFromQuotesAndEightBitLines() {
        QList<QByteArray> l = written(fullPlan()).split('\n');
        // The byte E9 followed by a quote is not valid UTF-8, so this line has to be read as
        // eight-bit text. The UTF-8 entry two lines below is in the same file, so the encoding
        // must be settled line by line and not once for the file.
        l[2] = "\"caf\xe9\"\r";             // Windows-1252, not UTF-8
        // Quotes inside a text are not doubled in the file. Only the outermost pair counts, and
        // the blanks after the last quote are dropped.
        l[3] = "\"say \"hello\" now\"  \r"; // the text between the first and the last quote
        l[4] = "\"\xc3\xa9t\xc3\xa9\"\r";   // UTF-8
        auto read = readEstimates(l.join('\n'));
        QVERIFY(std::holds_alternative<Estimates>(read));
        const Estimates& e = std::get<Estimates>(read);
        QCOMPARE(e.entries[0], QStringLiteral("caf\u00e9"));
        QCOMPARE(e.entries[1], QStringLiteral("say \"hello\" now"));
        QCOMPARE(e.entries[2], QStringLiteral("\u00e9t\u00e9"));
    }

    // keepLines cuts the file after that many lines, and badLine, counted from 1 with 0 for none,
    // is replaced by badText. Error number 0 marks a row that must be read without an error; its
    // description is not looked at.
    void damagedFilesAreRefused_data() {
        QTest::addColumn<int>("keepLines");
        QTest::addColumn<int>("badLine");
        QTest::addColumn<QByteArray>("badText");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const QByteArray noNumber = "12abc\r";
        QTest::newRow("cut after line 300")
            << 300 << 0 << noNumber << 62 << QStringLiteral("Input past end of file");
        QTest::newRow("empty") << 0 << 0 << noNumber << 62
                               << QStringLiteral("Input past end of file");
        QTest::newRow("budget not a number")
            << 584 << 512 << noNumber << 13
            << QStringLiteral("Type mismatch: line 512 holds no number");
        QTest::newRow("plan type not a number")
            << 584 << 1 << noNumber << 13
            << QStringLiteral("Type mismatch: line 1 holds no number");
        // The reader reports the length of the text here and not that of the line, so the limit
        // for an entry line must lie above 32768 characters. It has to leave room for letters of
        // several bytes.
        QTest::newRow("entry text longer than its box")
            << 584 << 7 << QByteArray('"' + QByteArray(32768, '7') + "\"\r") << 6
            << QStringLiteral("Overflow: line 7 holds a text longer than 32767 characters");
        QTest::newRow("entry text as long as its box")
            << 584 << 7 << QByteArray('"' + QByteArray(32767, '7') + "\"\r") << 0 << QString();
        // No line may be longer than the longest the writer makes of its kind: so much of it
        // and no more is read.
        QTest::newRow("number longer than any written")
            << 584 << 520 << QByteArray(401, '1') << 6
            << QStringLiteral("Overflow: line 520 is longer than a line of an estimates file");
        // 2 + 397 + 1 makes 400 characters, the longest number line accepted; the row with 401
        // digits is one over.
        QTest::newRow("number as long as any written")
            << 584 << 520 << "0." + QByteArray(397, '0') + '5' << 0 << QString();
        QTest::newRow("text longer than any written")
            << 584 << 100 << QByteArray(estimatesLineLimit(100) + 1, '"') << 6
            << QStringLiteral("Overflow: line 100 is longer than a line of an estimates file");
        QTest::newRow("a long line in a short file")
            << 300 << 2 << QByteArray(401, '1') << 6
            << QStringLiteral("Overflow: line 2 is longer than a line of an estimates file");
    }
    void damagedFilesAreRefused() {
        QFETCH(int, keepLines);
        QFETCH(int, badLine);
        QFETCH(QByteArray, badText);
        QFETCH(int, number);
        QList<QByteArray> l = written(fullPlan()).split('\n');
        // Keeping 584 pieces also drops the empty one after the last line feed, so lines() does
        // not add a line of its own at the end.
        l = l.mid(0, keepLines);
        if (badLine) l[badLine - 1] = badText;
        // lines() of an empty list would still give one CR LF, that is a file with one blank line,
        // so the empty file is passed as no bytes at all.
        auto read = readEstimates(keepLines ? lines(l) : QByteArray());
        if (number == 0) {
            QVERIFY(std::holds_alternative<Estimates>(read));
            if (badLine == 7) QCOMPARE(std::get<Estimates>(read).entries[4].size(), 32767);
            return;
        }
        QVERIFY(std::holds_alternative<FileError>(read));
        QCOMPARE(std::get<FileError>(read).number, number);
        QTEST(std::get<FileError>(read).description, "description");
    }

    // The longest texts the boxes and the schedule forms can hold, in letters that take three
    // bytes each, are within the reader's limits.
    void longestLinesTheWriterMakesReadBack() {
        Estimates plan = fullPlan();
        const QString longest(kMaxEntryText, QChar(0x20ac));
        for (QString& entry : plan.entries)
            entry = longest;
        // The longest cell is the 15 character value column, two blanks and a second part as long
        // as a full box. At three bytes a letter, the line takes about three times as many bytes
        // as it has characters, so a limit that counts bytes as characters would refuse it.
        for (VarianceList& list : plan.lists)
            list[99] = (QString(15, QChar(0x20ac)) + QStringLiteral("  ") + longest).toStdString();
        const QByteArray bytes = written(plan);
        auto read = readEstimates(bytes);
        QVERIFY(std::holds_alternative<Estimates>(read));
        QVERIFY(std::get<Estimates>(read) == plan);
    }

    // File > Open of a device, a pipe nobody writes to, a huge file or one of nothing but line
    // feeds: each is refused with the error report, at once and without filling the memory,
    // and the plan on the screen stays as it was.
    void strangeFilesAreRefusedAndThePlanStays_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        const QString report = QStringLiteral("Error number %1 was encountered.\n\rError "
                                              "Message:\n\r%2");
        // The %1 in the second argument survives, because this form of arg puts both texts in at
        // once and does not search them again. It is filled in later with the kind of thing the
        // name stands for.
        const QString notAFile =
            report.arg(QStringLiteral(" 75"),
                       QStringLiteral("Path/File access error: the name is %1, not a file"));
        QTest::newRow("device") << "device" << notAFile.arg(QLatin1String("a device"));
        QTest::newRow("pipe") << "pipe" << notAFile.arg(QLatin1String("a pipe"));
        QTest::newRow("1 GB sparse file")
            << "1 GB sparse file"
            << report.arg(
                   QStringLiteral(" 6"),
                   QStringLiteral("Overflow: line 1 is longer than a line of an estimates file"));
        // The very first line is empty and thus no plan type, so reading ends there and the other
        // line feeds are not turned into lines.
        QTest::newRow("20 MB of line feeds")
            << "20 MB of line feeds"
            << report.arg(QStringLiteral(" 13"),
                          QStringLiteral("Type mismatch: line 1 holds no number"));
    }
    void strangeFilesAreRefusedAndThePlanStays() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        const QList<test::StrangeFile> files =
            test::makeStrangeFiles(dir->path(), QStringLiteral(".rpe"));
        QVERIFY(!files.isEmpty());
        // All the files are made for each row, and the row picks its own by its label; a label
        // that matches none fails the test.
        const auto it = std::find_if(files.begin(), files.end(), [&](const test::StrangeFile& f) {
            return what == QLatin1String(f.what);
        });
        QVERIFY(it != files.end());
        set(Box::txtBal, QStringLiteral("777"));
        // Gives the estimates a file of their own, so that Open starts as it would for a plan in
        // use.
        ps.CurFile = path("mine.rpe").toStdString();
        const Estimates before = captureEstimates(ps, main->screen());
        // A peak does not fall again, so the difference shows only what opening the file added to
        // it. 32 MB is far below the 1 GB file, so reading that file whole would fail the check.
        const long peakBefore = test::peakMemoryMegabytes();
        // The text just set makes the estimates count as changed, so Open asks first; No lets it
        // go on to its dialog without saving.
        messages.nextAnswer(Answer::No);
        dialogs.nextOpenReturns(it->path);
        trigger("Open");
        QVERIFY(test::peakMemoryMegabytes() - peakBefore < 32);
        QCOMPARE(messages.texts(),
                 (QStringList{QStringLiteral("All current entries will be destroyed.\n\rDo you "
                                             "want to save them to a file?"),
                              message}));
        QVERIFY(captureEstimates(ps, main->screen()) == before);
        QVERIFY(ps.EstChanged);
        QVERIFY(ps.FileName.empty());
    }

    // Nothing after the last field is read: a complete file with a huge tail opens at once.
    void aCompleteFileWithAHugeTailOpens() {
        QFile file(path("tail.rpe"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(written(fullPlan())) > 0);
        // Grows the file to 1073741824 bytes after the last written line. The tail holds no line
        // feed, so reading just one line beyond the last field would already use a lot of memory.
        QVERIFY(file.resize(qint64{1} << 30));
        file.close();
        const long peakBefore = test::peakMemoryMegabytes();
        dialogs.nextOpenReturns(path("tail.rpe"));
        trigger("Open");
        QVERIFY(test::peakMemoryMegabytes() - peakBefore < 32);
        QVERIFY(messages.texts().isEmpty());
        // Only the lists are compared, because Open blanks some boxes, such as txtTrueWdr, so the
        // plan on the screen does not equal the stored one in full.
        QVERIFY(captureEstimates(ps, main->screen()).lists == fullPlan().lists);
        QCOMPARE(ps.CurFile, path("tail.rpe").toStdString());
    }

    void saveAndOpenBringThePlanBack() {
        choose(Combo::comType, qs(kFullyTaxed));
        choose(Combo::comFreq, QStringLiteral("26"));
        set(Box::txtBal, QStringLiteral("$1,200"));
        set(Box::txtTax, QStringLiteral("25"));
        set(Box::txtYrs, QStringLiteral("20"));
        set(Box::txtRYrs, QStringLiteral("25"));
        set(Box::txtTrueWdr, QStringLiteral("601.52"));
        ps.IntVarList[1] = "            7.5  20";
        set(Box::txtInt, QStringLiteral("Varied"));
        ps.CurBudget[1] = 1500.25;
        ps.RetBudget[38] = -42.5;
        const Estimates saved = captureEstimates(ps, main->screen());

        // The file name is cut at its first dot before the extension is added, so my.plan.txt is
        // saved as my.rpe and not as my.plan.rpe.
        dialogs.nextSaveReturns(path("my.plan.txt"));
        trigger("save");
        QVERIFY(QFile::exists(path("my.rpe")));
        QCOMPARE(ps.CurFile, path("my.rpe").toStdString());
        QVERIFY(!ps.EstChanged);

        // A fresh program opens it.
        main.reset();
        // Forgets the save dialog, so that the count of dialogs further down starts with this
        // Open.
        dialogs.clear();
        startMain();
        dialogs.nextOpenReturns(path("my.rpe"));
        trigger("Open");
        QVERIFY(captureEstimates(ps, main->screen()).lists == saved.lists);
        QCOMPARE(box(Box::txtTax)->text(), QStringLiteral("25"));
        // The box is usable because the fully taxed plan type was restored with its text; for plan
        // type 1 the same box is disabled.
        QVERIFY(box(Box::txtTax)->isEnabled());
        QCOMPARE(combo(Combo::comFreq)->currentText(), QStringLiteral("26"));
        QCOMPARE(box(Box::txtBal)->text(), QStringLiteral("$1,200"));
        QCOMPARE(ps.CurBudget[1], 1500.25);
        QCOMPARE(ps.RetBudget[38], -42.5);
        // The stored buying power and the results are not left on the screen.
        for (Box b :
             {Box::txtTrueWdr, Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr})
            QCOMPARE(box(b)->text(), QString());
        QVERIFY(!ps.EstChanged);
        // The results were blanked and not taken from the file, so they have to be worked out
        // again.
        QVERIFY(ps.RecalcNeeded);
        QCOMPARE(ps.CurFile, path("my.rpe").toStdString());

        // Save right after Open writes the new content to the same file without a dialog.
        set(Box::txtYrs, QStringLiteral("21"));
        trigger("save");
        // The one dialog is that of Open; a second would mean Save had asked for a name.
        QVERIFY(dialogs.shown().size() == 1);
        QFile file(path("my.rpe"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // This local hides the helper written() for the rest of the function.
        const auto written = readEstimates(file.readAll());
        QVERIFY(std::holds_alternative<Estimates>(written));
        QCOMPARE(std::get<Estimates>(written).entries[3], QStringLiteral("21")); // txtYrs
        QVERIFY(!ps.EstChanged);
    }

    // Answered No, Open gives the changed estimates up: whatever is opened or not, a later
    // Save asks for a name instead of writing over the file they came from.
    void openAnsweredNoForgetsTheFile() {
        // No such file is on the disk. If Save still used this name it would create the file, and
        // the last check would find it.
        ps.CurFile = path("old.rpe").toStdString();
        set(Box::txtYrs, QStringLiteral("20"));
        QVERIFY(ps.EstChanged);
        messages.nextAnswer(Answer::No);
        dialogs.nextOpenCancelled();
        trigger("Open");
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("All current entries will be destroyed.\n\rDo you "
                                            "want to save them to a file?")});
        // The name is already gone although the open dialog was cancelled: answering No is what
        // drops it, not opening another file.
        QVERIFY(ps.CurFile.empty());

        dialogs.nextSaveCancelled();
        trigger("save");
        QCOMPARE(dialogs.shown().size(), 2);
        QVERIFY(!QFile::exists(path("old.rpe")));
    }

    // Plan type 1 disables the tax box, yet the stored text must still be put in it, or the next
    // save would write the file without it.
    void disabledTaxBoxTakesItsStoredText() {
        Estimates e = fullPlan();
        e.planTypeCode = 1;
        applyEstimates(ps, main->screen(), e);
        QVERIFY(!box(Box::txtTax)->isEnabled());
        QCOMPARE(box(Box::txtTax)->text(), QStringLiteral("25"));
    }

    void newClearsAndSaveThenAsksForAName() {
        set(Box::txtBal, QStringLiteral("5"));
        ps.CurFile = path("old.rpe").toStdString();
        messages.nextAnswer(Answer::No);
        trigger("New");
        QCOMPARE(
            messages.texts(),
            QStringList{QStringLiteral(
                "All current entries will be destroyed.\n\rDo you want to save them to a file?")});
        // New does not simply empty the boxes: the balance goes blank while txtInt and txtRTax get
        // starting values.
        QCOMPARE(box(Box::txtBal)->text(), QString());
        QCOMPARE(box(Box::txtInt)->text(), QStringLiteral("11"));
        QCOMPARE(box(Box::txtRTax)->text(), QStringLiteral("30"));
        QVERIFY(!ps.EstChanged);
        QVERIFY(ps.CurFile.empty());
        dialogs.nextSaveCancelled();
        trigger("save");
        // New itself showed no dialog, as the answer was No, so this one comes from Save, which
        // has no name to write to any more.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().title,
                 QStringLiteral("Select folder and name for your retirement planning estimates"));
        QCOMPARE(dialogs.shown().first().filter,
                 QStringLiteral("Retirement Planning Estimates|*.rpe"));
    }

    void newOnARothPlanLeavesRetirementTaxEmpty() {
        choose(Combo::comType, qs(kNotTaxed));
        // Choosing the plan type may count as a change; clearing the flag lets New run without its
        // question. For this plan type New leaves out the 30 it otherwise puts in txtRTax.
        ps.EstChanged = false;
        trigger("New");
        QCOMPARE(box(Box::txtRTax)->text(), QString());
        QVERIFY(messages.shown().isEmpty());
    }

    void saveWithNoNameSaysSo() {
        dialogs.nextSaveCancelled(); // cancel raises no error yet: an empty name comes back
        trigger("save");
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("No file name entered")});
    }

    // Save as switches its dialog to raise an error on Cancel, and that setting stays for later
    // saves. Before it, a cancelled Save reports that no name was entered; after it, the same
    // Cancel only sets ps.Prompt. The order of the two halves of this test therefore matters.
    void saveAsAsksBeforeOverwriting() {
        QFile existing(path("plan.rpe"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        dialogs.nextSaveReturns(path("plan"));
        messages.nextAnswer(Answer::No); // shows the dialog again
        dialogs.nextSaveReturns(path("plan.rpe"));
        messages.nextAnswer(Answer::Cancel); // writes nothing
        trigger("Save_as");
        QCOMPARE(dialogs.shown().size(), 2);
        QVERIFY(dialogs.shown().first().cancelError);
        QCOMPARE(messages.texts().first(),
                 QStringLiteral("File already exists.  Do you want to overwrite it?"));
        QFile check(path("plan.rpe"));
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("old"));

        // Cancel raises the error from now on: a cancelled dialog ends quietly.
        dialogs.nextSaveCancelled();
        trigger("save");
        QCOMPARE(ps.Prompt, std::string("Cancel was selected"));
        // Still the two overwrite questions from before, so the cancelled dialog added no message.
        QCOMPARE(messages.shown().size(), 2);
    }

    // Saving on the way out of the estimates asks before it replaces a file, as Save as does:
    // No shows the dialog again, Cancel writes nothing and keeps the estimates on the screen.
    void givingUpTheEstimatesNeverReplacesAFileUnasked_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("New") << QStringLiteral("New");
        QTest::newRow("Open") << QStringLiteral("Open");
        QTest::newRow("Exit") << QStringLiteral("Exit");
        QTest::newRow("close box") << QString();
    }
    void givingUpTheEstimatesNeverReplacesAFileUnasked() {
        QFETCH(QString, command);
        // An empty command stands for closing the window itself, which must go through the same
        // questions as the menu commands.
        auto run = [&] {
            if (command.isEmpty())
                main->close();
            else
                main->action(command)->trigger();
        };
        QFile existing(path("existing.rpe"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        // Gives no bytes when the file cannot be opened, so a file that was deleted fails the
        // comparison just as an overwritten one does.
        auto existingBytes = [this] {
            QFile check(path("existing.rpe"));
            return check.open(QIODevice::ReadOnly) ? check.readAll() : QByteArray();
        };
        const QString overwrite =
            QStringLiteral("File already exists.  Do you want to overwrite it?");

        set(Box::txtBal, QStringLiteral("1234"));
        messages.nextAnswer(Answer::Yes); // save first
        dialogs.nextSaveReturns(path("existing"));
        messages.nextAnswer(Answer::Cancel); // do not overwrite
        run();
        // Only the last message is compared, since the question before it is worded differently
        // for Exit than for New and Open.
        QCOMPARE(messages.texts().last(), overwrite);
        QCOMPARE(existingBytes(), QByteArray("keep me"));
        QCOMPARE(box(Box::txtBal)->text(), QStringLiteral("1234"));
        QVERIFY(ps.EstChanged);
        QCOMPARE(programEnds, 0);
        QVERIFY(main->isVisible());

        // The estimates are still marked as changed, so the command asks again from the start.
        // This time No to overwriting leads to a second dialog, and the save goes to a name not
        // yet in use.
        messages.nextAnswer(Answer::Yes);
        dialogs.nextSaveReturns(path("existing.rpe"));
        messages.nextAnswer(Answer::No); // another name, then
        dialogs.nextSaveReturns(path("fresh"));
        // Once the save succeeds, Open carries on to its own dialog, which needs an answer; the
        // other commands show none.
        if (command == QLatin1String("Open")) dialogs.nextOpenCancelled();
        run();
        // One question in each round. The name fresh raises none, as no such file exists yet.
        QCOMPARE(messages.texts().count(overwrite), 2);
        QCOMPARE(existingBytes(), QByteArray("keep me"));
        QVERIFY(QFileInfo::exists(path("fresh.rpe")));
    }

    void failedSaveKeepsTheOldFileByteForByte() {
        dialogs.nextSaveReturns(path("keep"));
        trigger("save");
        QFile file(path("keep.rpe"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // A disk that fills up during the write: the size limit makes the write fail midway.
        set(Box::txtBal, QStringLiteral("999"));
        dialogs.nextSaveCancelled(); // Save goes on to offer its dialog; nothing is chosen
        {
            // The file has 584 lines of at least CR and LF, so 1168 bytes or more, and cannot fit
            // in 1024. The block ends the limit before the checks below.
            const test::FileSizeLimit disk(1024);
            trigger("save");
        }

        QCOMPARE(
            messages.texts(),
            (QStringList{
                QStringLiteral("Error number  61 was encountered.\n\rError Message:\n\rDisk full"),
                QStringLiteral("No file name entered")}));
        QVERIFY(ps.EstChanged);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // The failed write must leave no partial or temporary file beside the old one.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.rpe")});
    }

    void cutFileChangesNothingOnTheScreen() {
        set(Box::txtBal, QStringLiteral("777"));
        ps.IntVarList[1] = "              5  1";
        // Without this Open would first ask about saving, and the error report would not be the
        // only message.
        ps.EstChanged = false;
        QList<QByteArray> l = written(fullPlan()).split('\n');
        QFile cut(path("cut.rpe"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(lines(l.mid(0, 300)));
        cut.close();
        const Estimates before = captureEstimates(ps, main->screen());
        dialogs.nextOpenReturns(path("cut.rpe"));
        trigger("Open");
        QCOMPARE(
            messages.texts(),
            QStringList{QStringLiteral(
                "Error number  62 was encountered.\n\rError Message:\n\rInput past end of file")});
        QVERIFY(captureEstimates(ps, main->screen()) == before);
        QVERIFY(!ps.EstChanged);
        QVERIFY(ps.FileName.empty());
    }

    // The open dialog starts on the name of the file the estimates belong to, extension
    // and all, and on no name when they belong to none.
    void openDialogStartsOnTheCurrentFile() {
        // Shows the open dialog, cancels it and returns the name it started on. If the estimates
        // are changed, the caller must first queue an answer for the question that comes before
        // the dialog.
        auto openStartsOn = [this] {
            dialogs.nextOpenCancelled();
            trigger("Open");
            return dialogs.shown().last().fileName;
        };
        dialogs.nextSaveReturns(path("plan1")); // typed without its extension
        trigger("Save_as");
        QCOMPARE(ps.CurFile, path("plan1.rpe").toStdString());
        QCOMPARE(openStartsOn(), path("plan1.rpe"));

        trigger("New");
        QCOMPARE(openStartsOn(), QString());

        dialogs.nextOpenReturns(path("plan1.rpe"));
        trigger("Open");
        QCOMPARE(openStartsOn(), path("plan1.rpe"));

        // Estimates given up unsaved belong to no file any more.
        set(Box::txtBal, QStringLiteral("5"));
        messages.nextAnswer(Answer::No);
        // The name is dropped before the dialog is set up, so the dialog no longer offers
        // plan1.rpe.
        QCOMPARE(openStartsOn(), QString());
        // The only question of the whole test: after Save as, New and Open the estimates count as
        // unchanged, so those steps asked nothing.
        QVERIFY(messages.texts().size() == 1);
    }

    void openingAMissingFileReportsIt() {
        dialogs.nextOpenReturns(path("nowhere.rpe"));
        trigger("Open");
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral(
                     "Error number  53 was encountered.\n\rError Message:\n\rFile not found")});
    }

    void exitAndCloseKeepTheProgramWhenTheWriteFails() {
        set(Box::txtBal, QStringLiteral("1"));
        messages.nextAnswer(Answer::Yes);
        dialogs.nextSaveReturns(path("no/such/folder/plan"));
        trigger("Exit");
        QCOMPARE(programEnds, 0);
        QCOMPARE(messages.texts().first(),
                 QStringLiteral("Do you want to save your estimates to a file?"));
        QVERIFY(messages.texts().last().startsWith(
            QStringLiteral("Error number  76 was encountered.")));

        // The failed write left the estimates marked as changed, so closing the window asks once
        // more. close() returns false when the window refuses to close.
        messages.nextAnswer(Answer::Yes);
        dialogs.nextSaveReturns(path("no/such/folder/plan"));
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());

        messages.nextAnswer(Answer::Cancel);
        trigger("Exit");
        QCOMPARE(programEnds, 0);
        // Cancel kept the program running, while No ends it and gives the estimates up.
        messages.nextAnswer(Answer::No);
        trigger("Exit");
        QCOMPARE(programEnds, 1);
    }

    void unchangedEstimatesEndWithoutAQuestion() {
        ps.EstChanged = false;
        trigger("Exit");
        QCOMPARE(programEnds, 1);
        QVERIFY(main->close());
        // Lets waiting events run, so that an end signalled through the event loop after close()
        // is counted before the check. Ending is only counted in these tests, which is why the
        // window can still be closed after Exit.
        QTest::qWait(0);
        QCOMPARE(programEnds, 2);
        QVERIFY(messages.shown().isEmpty());
    }

    void openAfterSavingKeepsTheNewFileWhenCancelled() {
        set(Box::txtBal, QStringLiteral("1"));
        messages.nextAnswer(Answer::Yes);
        dialogs.nextSaveReturns(path("first"));
        dialogs.nextOpenCancelled();
        trigger("Open");
        // Unlike after No, the estimates keep their name: they were just saved to first.rpe, so
        // cancelling Open leaves them tied to that file.
        QCOMPARE(ps.CurFile, path("first.rpe").toStdString());
        QVERIFY(
            messages.texts() ==
            QStringList{QStringLiteral(
                "All current entries will be destroyed.\n\rDo you want to save them to a file?")});
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it; without it the test slots would not be found and the program would not link.
QTEST_MAIN(EstimatesFileTest)
#include "EstimatesFileTest.moc"
