// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen-file-name rule, the error report, and the thin layer that touches files: a save
// replaces its target whole or not at all, an append adds and never damages, a read takes in
// only a regular file and only up to its limit, and data files are found beside the program.
#include "DataFiles.h"
#include "FileErrors.h"
#include "FileNames.h"
#include "FileNodes.h"
#include "FileReading.h"
#include "PlatformTests.h"
#include "StrangeFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using namespace nestwise;

namespace {

// Gives "<missing>" when the file can't be opened, so a comparison with expected bytes fails with
// that word in its output, and a file that was never made isn't mistaken for an empty one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class FileServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosenFileName_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare name") << "/home/a/plan"
                                   << ".rpe"
                                   << "/home/a/plan.rpe";
        QTest::newRow("own extension") << "/home/a/plan.rpe"
                                       << ".rpe"
                                       << "/home/a/plan.rpe";
        QTest::newRow("other extension") << "/home/a/plan.txt"
                                         << ".rpe"
                                         << "/home/a/plan.rpe";
        // The name is cut at its first period, not its last: "plan.old.rpe" becomes "plan" and
        // then "plan.txt", not "plan.old.txt".
        QTest::newRow("two periods") << "/home/a/plan.old.rpe"
                                     << ".txt"
                                     << "/home/a/plan.txt";
        // Only periods after the last folder separator count. A search over the whole path would
        // cut at "/home/a" and write to another place.
        QTest::newRow("period in a folder") << "/home/a.b/c.d/plan"
                                            << ".rtf"
                                            << "/home/a.b/c.d/plan.rtf";
        QTest::newRow("period in a folder and the name") << "/home/a.b/plan.x"
                                                         << ".wmf"
                                                         << "/home/a.b/plan.wmf";
        // The first period is also the first character, so nothing of the name is left before it
        // and the result is the bare extension.
        QTest::newRow("hidden name") << "/home/a/.plan"
                                     << ".rpe"
                                     << "/home/a/.rpe";
        // Only the platform's separator ends a folder: elsewhere a backslash is an ordinary
        // character of a file name.
        const bool backslashSeparates = QDir::separator() == QLatin1Char('\\');
        // Where a backslash separates, the name is "draft", which has no period, so the extension
        // is added at its end. Elsewhere the name is "plan.v2\draft", cut at its first period to
        // "plan".
        QTest::newRow("backslash in a name")
            << "/home/a/plan.v2\\draft"
            << ".rpe" << (backslashSeparates ? "/home/a/plan.v2\\draft.rpe" : "/home/a/plan.rpe");
        QTest::newRow("backslash in a bare name")
            << "plan.v2\\draft"
            << ".txt" << (backslashSeparates ? "plan.v2\\draft.txt" : "plan.txt");
    }
    void chosenFileName() {
        QFETCH(QString, picked);
        QFETCH(QString, extension);
        // The nestwise:: is needed: inside the class the plain name finds this slot, which hides
        // the function under test.
        QTEST(nestwise::chosenFileName(picked, extension), "written");
    }

    void errorReportHasTheClassicForm() {
        // The form is compared character for character: two spaces stand before the number, and
        // each line break is a line feed followed by a carriage return, the reverse of the usual
        // order.
        QCOMPARE(errorReport(fileError(53)),
                 QStringLiteral(
                     "Error number  53 was encountered.\n\rError Message:\n\rFile not found"));
        // A description given with the number takes the place of the standard one, while the
        // number stays in the report.
        QCOMPARE(
            errorReport(fileError(13, QStringLiteral("Type mismatch: line 9 holds no number"))),
            QStringLiteral("Error number  13 was encountered.\n\rError Message:\n\rType mismatch: "
                           "line 9 holds no number"));
        // Every number the program raises keeps its own number and name.
        for (const auto& [number, name] : {std::pair{6, "Overflow"},
                                           {13, "Type mismatch"},
                                           {52, "Bad file name or number"},
                                           {53, "File not found"},
                                           {57, "Device I/O error"},
                                           {61, "Disk full"},
                                           {62, "Input past end of file"},
                                           {70, "Permission denied"},
                                           {75, "Path/File access error"},
                                           {76, "Path not found"}}) {
            QCOMPARE(fileError(number).number, number);
            QCOMPARE(fileError(number).description, QString::fromLatin1(name));
        }
    }

    void systemErrorsMapToClassicNumbers_data() {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("number");
        // ENOENT alone can't tell a missing file from a missing folder, so the same errno has two
        // rows and the folder on disk decides between 53 and 76.
        QTest::newRow("missing file") << ENOENT << true << 53;
        QTest::newRow("missing folder") << ENOENT << false << 76;
        QTest::newRow("permission") << EACCES << true << 70;
        QTest::newRow("read-only disk") << EROFS << true << 70;
        QTest::newRow("disk full") << ENOSPC << true << 61;
        QTest::newRow("too large") << EFBIG << true << 61;
        QTest::newRow("device") << EIO << true << 57;
        QTest::newRow("name too long") << ENAMETOOLONG << true << 52;
        // EBUSY stands for the errors with no row of their own, which fall back to 75.
        QTest::newRow("anything else") << EBUSY << true << 75;
    }
    void systemErrorsMapToClassicNumbers() {
        QFETCH(int, err);
        QFETCH(bool, folderExists);
        QTemporaryDir dir;
        // Neither file is created. In the first case only "x" is missing, in the second its folder
        // "no" is missing too. The temporary folder has to last until the mapping below, since the
        // answer depends on what exists then.
        const QString path =
            folderExists ? dir.filePath(QStringLiteral("x")) : dir.filePath(QStringLiteral("no/x"));
        QTEST(fileErrorFromErrno(err, path).number, "number");
    }

    void saveReplacesWholeAndAppendAdds() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        // Saving and appending return an error that tests false on success, hence the negation.
        QVERIFY(!saveFileAtomically(path, "first\r\n"));
        QVERIFY(!saveFileAtomically(path, "second\r\n"));
        QCOMPARE(contents(path), QByteArray("second\r\n"));
        QVERIFY(!appendToFile(path, "more\r\n"));
        QVERIFY(!appendToFile(path, "more\r\n"));
        QCOMPARE(contents(path), QByteArray("second\r\nmore\r\nmore\r\n"));
        const QString fresh = dir.filePath(QStringLiteral("new.txt"));
        // Appending to a file that doesn't exist yet creates it rather than reporting 53.
        QVERIFY(!appendToFile(fresh, "made\r\n"));
        QCOMPARE(contents(fresh), QByteArray("made\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary files left
    }

    void failuresAreReportedAndChangeNothing() {
        QTemporaryDir dir;
        const auto missingFolder =
            saveFileAtomically(dir.filePath(QStringLiteral("no/plan.rpe")), "x");
        QVERIFY(missingFolder);
        QCOMPARE(missingFolder->number, 76);
        // The target is an existing folder, so its own parent is there and the answer is 75, not
        // 76.
        const auto onAFolder = saveFileAtomically(dir.path(), "x");
        QVERIFY(onAFolder);
        QCOMPARE(onAFolder->number, 75);
        QByteArray bytes;
        const auto missing =
            readWholeFile(dir.filePath(QStringLiteral("none.rpe")), 1 << 20, bytes);
        QVERIFY(missing);
        QCOMPARE(missing->number, 53);
    }

    // A name that exists and is no regular file is never replaced by a file of the program's
    // own. The windows refuse it and say what it is; the command line writes into a device or
    // a pipe as `>` would. A link to a regular file is followed either way.
    void savesNeverReplaceWhatIsNoFile_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("writeInto");
        QTest::addColumn<QString>("refusal"); // empty: written
        const QString notAFile =
            QStringLiteral("Path/File access error: the name is %1, not a file");
        const QString loop = notAFile.arg(QLatin1String("a loop of links"));
        using test::NodeKind;
        for (const bool writeInto : {false, true}) {
            const char* how = writeInto ? "written into" : "refused";
            const auto row = [&](NodeKind kind, const QString& refusal) {
                QTest::addRow("%s %s", test::nodeName(kind), how)
                    << static_cast<int>(kind) << writeInto << refusal;
            };
            row(NodeKind::Fifo, writeInto ? QString() : notAFile.arg(QLatin1String("a pipe")));
            row(NodeKind::Device, writeInto ? QString() : notAFile.arg(QLatin1String("a device")));
            row(NodeKind::Socket, notAFile.arg(QLatin1String("a socket")));
            row(NodeKind::LinkLoop, loop);
            row(NodeKind::LinkToFile, QString());
        }
    }
    void savesNeverReplaceWhatIsNoFile() {
        QFETCH(int, kind);
        QFETCH(bool, writeInto);
        QFETCH(QString, refusal);
        const auto node = static_cast<test::NodeKind>(kind);
        const NotAFile other = writeInto ? NotAFile::WriteInto : NotAFile::Refuse;
        for (const bool append : {false, true}) {
            QTemporaryDir dir;
            const std::string path = dir.filePath(QStringLiteral("out.txt")).toStdString();
            if (const std::string why = test::makeNode(node, path); !why.empty())
                QSKIP(why.c_str());
            const unsigned type = test::nodeType(path);
            // A reader waiting on the FIFO, so that writing into it need not wait.
            const int reader = node == test::NodeKind::Fifo
                                   ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                   : -1;
            const QString name = QString::fromStdString(path);
            const auto error =
                append ? appendToFile(name, "new", other) : saveFileAtomically(name, "new", other);
            QCOMPARE(error ? error->description : QString(), refusal);
            if (error) QCOMPARE(error->number, 75);
            QCOMPARE(test::nodeType(path), type);
            if (reader >= 0) {
                char got[8] = {};
                QCOMPARE(::read(reader, got, sizeof got), refusal.isEmpty() ? 3 : 0);
                ::close(reader);
            }
            if (node == test::NodeKind::LinkToFile)
                QCOMPARE(contents(QString::fromStdString(test::linkedFile(path))),
                         QByteArray(append ? "oldnew" : "new"));
            // Nothing else was made beside it.
            const int made = node == test::NodeKind::LinkToFile ? 2 : 1;
            QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System |
                                    QDir::Hidden)
                         .size(),
                     made);
        }
    }

    // Only a regular file is read, and only up to its limit: anything else is refused before
    // a byte of it is taken in, and nothing waits on a pipe.
    void strangeFilesAreRefusedUnread_data() {
        // The "what" column is a key: the test looks up the file with exactly this name in its
        // list, so a row's text must match the name given where the file is made.
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        const QString notAFile =
            QStringLiteral("Path/File access error: the name is %1, not a file");
        // The "1 MB" follows from the limit of 1 << 20 bytes that the test passes, so the two must
        // change together.
        const QString tooLarge =
            QStringLiteral("Overflow: the file is larger than 1 MB, more than the program reads");
        QTest::newRow("device") << "device" << 75 << notAFile.arg(QLatin1String("a device"));
        QTest::newRow("pipe") << "pipe" << 75 << notAFile.arg(QLatin1String("a pipe"));
        QTest::newRow("folder") << "folder" << 75 << notAFile.arg(QLatin1String("a folder"));
        QTest::newRow("1 GB sparse file") << "1 GB sparse file" << 6 << tooLarge;
        QTest::newRow("20 MB of line feeds") << "20 MB of line feeds" << 6 << tooLarge;
    }
    void strangeFilesAreRefusedUnread() {
        QFETCH(QString, what);
        QTemporaryDir dir;
        QList<test::StrangeFile> files = test::makeStrangeFiles(dir.path(), QStringLiteral(".x"));
        QVERIFY(!files.isEmpty());
        // The temporary folder itself serves as the folder case, so nothing more has to be made on
        // disk.
        files.append({"folder", dir.path()});
        const auto it = std::find_if(files.begin(), files.end(), [&](const test::StrangeFile& f) {
            return what == QLatin1String(f.what);
        });
        QVERIFY(it != files.end());
        // Taken just before the read, so that only growth during this read counts and not what
        // earlier tests used. Taking in the whole 1 GB file would go far past the 32 MB allowed
        // below.
        const long peakBefore = test::peakMemoryMegabytes();
        QByteArray bytes;
        const auto error = readWholeFile(it->path, 1 << 20, bytes);
        QVERIFY(error);
        QTEST(error->number, "number");
        QTEST(error->description, "description");
        QVERIFY(bytes.isEmpty());
        QVERIFY(test::peakMemoryMegabytes() - peakBefore < 32);
        QFile file;
        // Opening alone sets no size limit: the two files that are merely too large (error 6)
        // open, while the device, pipe and folder (error 75) are refused here as well.
        QCOMPARE(!openForReading(it->path, file), error->number == 6);
    }

    // A file of lines is read a line at a time, each line only up to its limit.
    void linesAreReadUpToTheirLimit_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("lines"); // "!" for a line too long, "." for the end
        QTest::newRow("line ends of both kinds")
            << QByteArray("ab\r\ncd\n\nef") << QStringList{"ab", "cd", "", "ef", "."};
        QTest::newRow("exactly the limit")
            << QByteArray("abcd\r\nabcd\nabcd") << QStringList{"abcd", "abcd", "abcd", "."};
        QTest::newRow("one over the limit") << QByteArray("abcde\r\n") << QStringList{"!"};
        QTest::newRow("one over at the end") << QByteArray("ab\nabcde") << QStringList{"ab", "!"};
        QTest::newRow("a carriage return inside stays")
            << QByteArray("a\rb\nc\r") << QStringList{"a\rb", "c", "."};
        QTest::newRow("no line ends at all") << QByteArray(100000, 'x') << QStringList{"!"};
        QTest::newRow("nothing") << QByteArray() << QStringList{"."};
    }
    void linesAreReadUpToTheirLimit() {
        QFETCH(QByteArray, input);
        QBuffer buffer(&input);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QStringList read;
        BoundedLineReader lines(buffer); // one buffer for the whole input, as a file is read
        for (;;) {
            const qint64 from = buffer.pos();
            const BoundedLine line = lines.next(4);
            if (line.status == BoundedLine::Status::Read) {
                read << QString::fromLatin1(line.text);
                continue;
            }
            read << (line.status == BoundedLine::Status::End ? "." : "!");
            // Of a line too long, no more than the limit and a line end is taken.
            QVERIFY(line.status != BoundedLine::Status::TooLong || buffer.pos() - from <= 4 + 2);
            break;
        }
        QTEST(read, "lines");
    }

    // A reader keeps one buffer for the whole device: a line is what the device holds, never
    // what a longer line before it left in the buffer, whatever the limit of each line.
    void aReaderTakesEachLineByItsOwnLimit() {
        QByteArray input("abcdefgh\nab\nabcdef\nxyz\nabc");
        QBuffer buffer(&input);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        BoundedLineReader lines(buffer);
        const std::pair<qint64, const char*> expected[] = {
            {8, "abcdefgh"}, {2, "ab"}, {9, "abcdef"}, {2, nullptr}};
        for (const auto& [limit, text] : expected) {
            const BoundedLine line = lines.next(limit);
            if (!text) {
                QCOMPARE(line.status, BoundedLine::Status::TooLong);
                continue;
            }
            QCOMPARE(line.status, BoundedLine::Status::Read);
            QCOMPARE(line.text, QByteArray(text));
        }
        QCOMPARE(lines.next(3).text, QByteArray("abc"));
        QCOMPARE(lines.next(3).status, BoundedLine::Status::End);
    }

    // The data files are looked for in the current folder, then in share/nestwise beside the
    // program's bin/ folder. The build tree is laid out like an install, so this test program
    // finds the build's data files just as an installed program finds its own.
    void dataFilesAreFoundHereThenBesideTheProgram() {
        for (const QString& name :
             {QStringLiteral("Nestwise.Hlp"), QStringLiteral("Explanations.rtf")}) {
            const QStringList paths = dataFilePaths(name);
            // The order matters as well as the paths, since the current folder comes first. The
            // text is compared exactly, so the second path must have its ".." resolved: a program
            // in /opt/n/bin gives /opt/n/share/nestwise/.
            QCOMPARE(paths,
                     (QStringList{QDir::current().absoluteFilePath(name),
                                  QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/nestwise/") + name)}));
            // Only the path beside the program must exist. The current folder depends on where the
            // tests are started and may hold no data files.
            QVERIFY2(QFileInfo(paths.last()).isFile(), qPrintable(paths.last()));
        }
    }
};

// Returns the number of failed tests, 0 when all pass. The caller must already have created the
// application object, because qExec makes none and the data file test asks for the program's
// folder.
int runFileServicesTest(int argc, char** argv) {
    FileServicesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FileServicesTest.moc"
