// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader beside LibreOffice Writer: templates as other word processors write them, and
// documents whose end is damaged, read to the same words as Writer reads them, and refused
// where Writer opens nothing.
#include "RtfReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace nestwise::test {
namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The words of a text, one blank between each two: list labels, tabs, line and paragraph ends
// all come out as blanks, in Writer's text export and in the reader's document alike. Writer's
// export writes every bullet as •, whatever the list's own sign.
std::string words(QString text) {
    text.remove(QChar(0xFEFF));
    text.replace(QChar(0x25CF), QChar(0x2022));
    for (QChar& c : text)
        if (c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
    return text.simplified().toStdString();
}

struct PeerCase {
    const char* name;
    QByteArray source;
};

std::ostream& operator<<(std::ostream& out, const PeerCase& c) {
    return out << c.name;
}

QByteArray fixture(const char* file) {
    return readBytes(QStringLiteral(NESTWISE_TEST_DATA_DIR "/rtf-interop/") +
                     QString::fromLatin1(file));
}

QByteArray nested(int depth) {
    return "{\\rtf1 a" + QByteArray("{").repeated(depth) + "deep" +
           QByteArray("}").repeated(depth) + "b\\par}";
}

const std::vector<PeerCase>& peerCases() {
    static const std::vector<PeerCase> cases{
        {"ListHangingTab", fixture("list-hanging-tab.rtf")},
        {"ListSpaceBeforeListText", fixture("list-space-before-listtext.rtf")},
        {"ListCocoaDisc", fixture("list-cocoa-disc.rtf")},
        {"TablePageWidth", fixture("table-page-width.rtf")},
        {"TableUnevenRows", fixture("table-uneven-rows.rtf")},
        {"Fcharset256Ansi", fixture("fcharset256-ansi.rtf")},
        {"Fcharset256Mac", fixture("fcharset256-mac.rtf")},
        {"TrailingBrace", fixture("trailing-brace.rtf")},
        {"TrailingCtrlZ", fixture("trailing-ctrl-z.rtf")},
        {"BraceTooManyThenText", "{\\rtf1 a\\par}}b"},
        {"TwoDocuments", "{\\rtf1 first\\par}{\\rtf1 second\\par}"},
        {"NestedPastTheLimit", nested(5000)},
        {"CutShort", "{\\rtf1 a\\par b{\\b c"},
    };
    return cases;
}

// Writer's text of each case, made once for them all; a case Writer opens nothing of has none.
class RtfPeer : public ::testing::TestWithParam<PeerCase> {
protected:
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) return;
        folder = std::make_unique<QTemporaryDir>();
        QStringList files;
        for (const PeerCase& c : peerCases()) {
            const QString file = folder->filePath(QString::fromLatin1(c.name) + ".rtf");
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(c.source) != c.source.size()) return;
            files << file;
        }
        const QString outDir = folder->filePath(QStringLiteral("out"));
        QProcess soffice;
        // A profile of its own, so that the run neither meets nor changes the user's.
        soffice.start(QStringLiteral("soffice"),
                      QStringList{QStringLiteral("-env:UserInstallation=") +
                                      QUrl::fromLocalFile(folder->filePath("profile")).toString(),
                                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                  QStringLiteral("txt:Text (encoded):UTF8"),
                                  QStringLiteral("--outdir"), outDir} +
                          files);
        converted = soffice.waitForFinished(180000);
    }
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<QTemporaryDir> folder;
    static bool converted;
};

std::unique_ptr<QTemporaryDir> RtfPeer::folder;
bool RtfPeer::converted = false;

TEST_P(RtfPeer, ReadsAsWriterReadsIt) {
    if (!folder) GTEST_SKIP() << "LibreOffice Writer (soffice) is not installed";
    ASSERT_TRUE(converted);
    const PeerCase& c = GetParam();
    const QString text = folder->filePath(QStringLiteral("out/") + c.name + ".txt");
    QTextDocument doc;
    const RtfReadResult result = readRtf(
        std::string_view(c.source.constData(), static_cast<std::size_t>(c.source.size())), doc);
    if (!QFile::exists(text)) {
        EXPECT_FALSE(result.wellFormed) << "Writer opens nothing of it";
        return;
    }
    EXPECT_TRUE(result.wellFormed);
    EXPECT_EQ(words(doc.toPlainText()), words(QString::fromUtf8(readBytes(text))));
}

INSTANTIATE_TEST_SUITE_P(Writer, RtfPeer, ::testing::ValuesIn(peerCases()),
                         [](const ::testing::TestParamInfo<PeerCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace nestwise::test
