// SPDX-License-Identifier: GPL-3.0-or-later
// The check that a workbook is whole before it is called saved: a workbook as the library
// writes it passes; one cut anywhere, one with a changed byte, one whose sheet was cut before
// it was packed (so that the zip itself is consistent) and one missing a part it names fail.
#include "WorkbookCheck.h"
#include "PlatformTests.h"
#include "Workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace nestwise;

namespace {

quint32 crc32Of(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>(value >> (8 * i) & 0xff));
}

// A zip of stored (unpacked) parts, correct in every checksum and size: what a packer makes
// of whatever working files it is handed.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>>& parts) {
    QByteArray out;
    QByteArray directory;
    for (const auto& [name, data] : parts) {
        const auto offset = static_cast<quint32>(out.size());
        const quint32 crc = crc32Of(data);
        const auto size = static_cast<quint32>(data.size());
        const auto nameSize = static_cast<quint32>(name.size());
        put(out, 0x04034b50, 4);
        for (const quint32 field : {20u, 0u, 0u, 0u, 0u})
            put(out, field, 2); // version, flags, method, time, date
        put(out, crc, 4);
        put(out, size, 4);
        put(out, size, 4);
        put(out, nameSize, 2);
        put(out, 0, 2);
        out += name + data;
        put(directory, 0x02014b50, 4);
        for (const quint32 field : {20u, 20u, 0u, 0u, 0u, 0u})
            put(directory, field, 2); // made by, needed, flags, method, time, date
        put(directory, crc, 4);
        put(directory, size, 4);
        put(directory, size, 4);
        for (const quint32 field : {nameSize, 0u, 0u, 0u, 0u})
            put(directory, field, 2); // name, extra, comment, disk, internal attributes
        put(directory, 0, 4);
        put(directory, offset, 4);
        directory += name;
    }
    const auto count = static_cast<quint32>(parts.size());
    const auto at = static_cast<quint32>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    for (const quint32 field : {0u, 0u, count, count})
        put(out, field, 2);
    put(out, static_cast<quint32>(directory.size()), 4);
    put(out, at, 4);
    put(out, 0, 2);
    return out;
}

const QByteArray kContentTypes =
    "<?xml version=\"1.0\"?><Types><Override PartName=\"/xl/workbook.xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\"/></Types>";
const QByteArray kWorkbook =
    "<workbook><sheets><sheet name=\"Monthly ledger\"/></sheets></workbook>";
const QByteArray kSheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                          "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData></worksheet>";

// A workbook as the library writes it, of enough rows that its sheet is packed.
QByteArray writtenWorkbook() {
    QTemporaryDir dir;
    WorkbookSheet sheet;
    sheet.name = "Monthly ledger";
    sheet.rows.push_back({WorkbookCell::textCell("Period"), WorkbookCell::textCell("Amount")});
    for (int r = 1; r < 200; ++r)
        sheet.rows.push_back({WorkbookCell::whole(r), WorkbookCell::money(r * 12.5)});
    const QString path = dir.filePath(QStringLiteral("made.xlsx"));
    if (!writeWorkbook(path.toStdString(), sheet, dir.path().toStdString()).empty()) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class WorkbookCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyAWholeWorkbookPasses_data() {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("fault"); // the start of the fault; empty: whole
        const QByteArray written = writtenWorkbook();
        QVERIFY(!written.isEmpty());
        QTest::newRow("as written") << written << QString();
        QTest::newRow("last byte cut") << written.chopped(1) << "no zip directory";
        QTest::newRow("cut in half") << written.left(written.size() / 2) << "no zip directory";
        // A byte inside the first part's packed data, past its local header and name.
        const auto field = [&](int at) {
            return static_cast<unsigned char>(written[at]) |
                   static_cast<unsigned char>(written[at + 1]) << 8;
        };
        const QString firstPart = QString::fromLatin1(written.mid(30, field(26)));
        QByteArray changed = written;
        const int inData = 30 + field(26) + field(28) + 10;
        changed[inData] = static_cast<char>(changed[inData] ^ 0x20);
        QTest::newRow("a byte of a part changed") << changed << firstPart;
        const QByteArray whole = storedZip({{"[Content_Types].xml", kContentTypes},
                                            {"xl/workbook.xml", kWorkbook},
                                            {"xl/worksheets/sheet1.xml", kSheet}});
        QTest::newRow("stored parts, whole") << whole << QString();
        QTest::newRow("sheet cut mid-cell before it was packed")
            << storedZip({{"[Content_Types].xml", kContentTypes},
                          {"xl/workbook.xml", kWorkbook},
                          {"xl/worksheets/sheet1.xml", kSheet.left(kSheet.indexOf("<v>2"))}})
            << "xl/worksheets/sheet1.xml is not well-formed XML";
        QTest::newRow("a named part missing")
            << storedZip({{"[Content_Types].xml", kContentTypes}, {"xl/workbook.xml", kWorkbook}})
            << "xl/worksheets/sheet1.xml is missing";
        QTest::newRow("no content types")
            << storedZip({{"xl/workbook.xml", kWorkbook}, {"xl/worksheets/sheet1.xml", kSheet}})
            << "[Content_Types].xml is missing";
    }
    void onlyAWholeWorkbookPasses() {
        QFETCH(QByteArray, zip);
        QFETCH(QString, fault);
        const QString found = workbookFault(zip);
        if (fault.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.startsWith(fault), qPrintable(found));
    }
};

int runWorkbookCheckTest(int argc, char** argv) {
    WorkbookCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WorkbookCheckTest.moc"
