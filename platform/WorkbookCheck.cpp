// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookCheck.h"

#include <QSet>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace nestwise {

namespace {

// Judges a zip file held in memory by walking its own records. The end record is searched for from
// the back and gives the place of the directory; each directory entry then leads to a local header
// and the part's data, which is unpacked, compared with its checksum and, for XML, parsed. The
// names met on the way are collected and at last compared with those the content types list. The
// first fault found ends the check and is returned as text; an empty string means none was found.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// The fixed length of each record; names, extra fields and comments come after it and are added
// from the record's own length fields.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLocalSize = 30;
// No part of a workbook the program writes comes near this; a larger one is no workbook of its.
constexpr std::uint32_t kLargestPart = std::uint32_t{1} << 31;

// Little-endian fields of the zip records, read only inside the bytes.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : m_bytes(bytes) {}
    std::size_t size() const { return static_cast<std::size_t>(m_bytes.size()); }
    bool holds(std::size_t at, std::size_t length) const {
        // Subtracting from the size, after at is known to lie within it, keeps a huge length from
        // wrapping the sum round and passing.
        return at <= size() && length <= size() - at;
    }
    // No bounds are checked here: the caller first makes sure, mostly through holds(), that the
    // whole record is inside the bytes.
    std::uint32_t u16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
    const char* data(std::size_t at) const { return m_bytes.constData() + at; }

private:
    std::uint32_t byte(std::size_t at) const {
        return static_cast<unsigned char>(m_bytes[static_cast<qsizetype>(at)]);
    }
    const QByteArray& m_bytes;
};

bool inflateRaw(const char* in, std::uint32_t inSize, QByteArray& out) {
    z_stream stream{};
    // Negative window bits mean raw deflate data without a zlib header or trailer, which is how
    // zip stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    stream.avail_in = inSize;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // The caller sizes out to the recorded length, so a full buffer, used-up input and a reached
    // stream end together prove that both recorded sizes are exact.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole;
}

QString xmlFault(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    // Reading on to the end matters: a document cut off in the middle only shows its error there.
    return reader.hasError() ? reader.errorString() : QString();
}

// The part names the content types list one by one, without their leading "/".
QSet<QString> namedParts(const QByteArray& contentTypes) {
    QSet<QString> parts;
    QXmlStreamReader reader(contentTypes);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("Override"))
            parts.insert(reader.attributes().value(QLatin1String("PartName")).toString().mid(1));
    return parts;
}

} // namespace

QString workbookFault(const QByteArray& zip) {
    const Bytes bytes(zip);
    if (bytes.size() < kEndSize) return QStringLiteral("no zip directory");
    // The directory's end record stands last, before a comment of at most 64 KB.
    std::size_t end = bytes.size() - kEndSize;
    // For a file of 100000 bytes the search starts at 99978 and goes down to 34443, that offset
    // included.
    const std::size_t lowest = end > 0xffff ? end - 0xffff : 0;
    while (bytes.u32(end) != kEndSignature) {
        if (end == lowest) return QStringLiteral("no zip directory");
        --end;
    }
    const std::uint32_t count = bytes.u16(end + 10);
    const std::uint32_t directorySize = bytes.u32(end + 12);
    const std::uint32_t directory = bytes.u32(end + 16);
    // The directory must also finish before the end record starts, not just inside the file.
    if (!bytes.holds(directory, directorySize) || std::size_t{directory} + directorySize > end)
        return QStringLiteral("the zip directory lies outside the file");

    QSet<QString> present;
    QByteArray contentTypes;
    std::size_t at = directory;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!bytes.holds(at, kEntrySize) || bytes.u32(at) != kEntrySignature)
            return QStringLiteral("entry %1 of the zip directory is damaged").arg(n);
        const std::uint32_t method = bytes.u16(at + 10);
        const std::uint32_t crc = bytes.u32(at + 16);
        const std::uint32_t packed = bytes.u32(at + 20);
        const std::uint32_t size = bytes.u32(at + 24);
        const std::size_t nameLength = bytes.u16(at + 28);
        // The name, extra field and comment lengths vary by entry, and their sum is the step to
        // the next one.
        const std::size_t entryLength =
            kEntrySize + nameLength + bytes.u16(at + 30) + bytes.u16(at + 32);
        const std::uint32_t local = bytes.u32(at + 42);
        if (!bytes.holds(at, entryLength))
            return QStringLiteral("entry %1 of the zip directory is cut").arg(n);
        const QString name =
            QString::fromUtf8(bytes.data(at + kEntrySize), static_cast<qsizetype>(nameLength));
        at += entryLength;

        // Checked before the buffer is allocated, so the sizes also fit the casts to qsizetype and
        // uInt below.
        if (size >= kLargestPart || packed >= kLargestPart)
            return QStringLiteral("%1 is too large to be checked").arg(name);
        if (!bytes.holds(local, kLocalSize) || bytes.u32(local) != kLocalSignature)
            return QStringLiteral("%1 has no header").arg(name);
        // The local header has its own name and extra field lengths, which can differ from the
        // directory's, so the start of the data is worked out from these.
        const std::size_t data = local + kLocalSize + bytes.u16(local + 26) + bytes.u16(local + 28);
        if (!bytes.holds(data, packed) || data + std::size_t{packed} > directory)
            return QStringLiteral("%1 is cut").arg(name);
        QByteArray part(static_cast<qsizetype>(size), Qt::Uninitialized);
        // Method 0 is a part stored unpacked. If its two sizes differ it falls through to the next
        // test, which refuses it as not deflated.
        if (method == 0 && packed == size)
            std::copy_n(bytes.data(data), size, part.data());
        else if (method != Z_DEFLATED || !inflateRaw(bytes.data(data), packed, part))
            return QStringLiteral("%1 does not inflate to its size").arg(name);
        // The checksum covers the unpacked bytes, so it is taken after inflating; for a stored
        // part it is the only test of the content itself.
        if (crc32(0, reinterpret_cast<const Bytef*>(part.constData()), static_cast<uInt>(size)) !=
            crc)
            return QStringLiteral("%1 fails its checksum").arg(name);
        if (name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"))) {
            if (const QString fault = xmlFault(part); !fault.isEmpty())
                return QStringLiteral("%1 is not well-formed XML: %2").arg(name, fault);
        }
        if (name == QLatin1String("[Content_Types].xml")) contentTypes = part;
        present.insert(name);
    }
    if (contentTypes.isEmpty()) return QStringLiteral("[Content_Types].xml is missing");
    // Done after the loop because a part may stand in the directory after the content types that
    // name it.
    for (const QString& part : namedParts(contentTypes))
        if (!present.contains(part)) return QStringLiteral("%1 is missing").arg(part);
    // Asked for by name, since content types that do not list the workbook part would pass the
    // loop above without it.
    if (!present.contains(QStringLiteral("xl/workbook.xml")))
        return QStringLiteral("xl/workbook.xml is missing");
    return {};
}

} // namespace nestwise
