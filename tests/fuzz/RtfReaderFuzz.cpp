// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader on any bytes, as a hand-edited explanation template may hold them: it returns,
// with no more text than the source has bytes; it calls a source well formed only when that
// opens with {\rtf (after a byte-order mark, if any) and the brace that closes that group comes,
// and then reads nothing after that brace; it replaces whatever the document held, leaving no
// undo step; and a source cut short reads as the beginning of the whole one.
#include "FuzzSupport.h"
#include "RtfReader.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace nestwise;

namespace {

// Documents need the font database, so a GUI application, made once for the whole run.
void guiApplication() {
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = nullptr;
    if (app) return;
    app = new QGuiApplication(argc, argv);
    // Qt makes its text and font caches when they are first needed and takes them down with the
    // other statics at exit. The application must end before them, as at the end of a main(),
    // or the fonts they hold are never given back: so a document is read and laid out once to
    // make them, and the application's end is set to come first.
    {
        QTextDocument doc;
        readRtf(R"({\rtf1{\fonttbl{\f0\froman Serif;}}\f0\b x\par})", doc);
        doc.setTextWidth(400);
        doc.size();
    }
    std::atexit([] {
        delete app;
        app = nullptr;
    });
}

// What the reader skips before the document's outermost group.
constexpr std::string_view kLeadingBlanks = " \t\r\n";

std::string shownText(const QString& text) {
    return fuzz::shown(text.left(200).toStdString());
}

// A document holding formats and text of its own, for the reader to replace.
void fillWithOtherContent(QTextDocument& doc) {
    readRtf(R"({\rtf1{\fonttbl{\f0\froman Serif;}}{\colortbl;\red200\green0\blue0;})"
            R"(\qc\li720\sb480\f0\fs40\b\cf1 old\par\pard\qr\i older\page oldest})",
            doc);
    doc.setUndoRedoEnabled(true);
    QTextCursor(&doc).insertText(QStringLiteral("an edit to undo"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    guiApplication();
    const std::string_view source(reinterpret_cast<const char*>(data), size);

    QTextDocument doc;
    const RtfReadResult result = readRtf(source, doc);
    // Each character or paragraph of the document stands for at least one byte of the source.
    FUZZ_CHECK(doc.characterCount() <= static_cast<int>(size) + 1,
               std::to_string(doc.characterCount()) + " characters from " + std::to_string(size) +
                   " bytes");
    FUZZ_CHECK(doc.blockCount() <= static_cast<int>(size) + 1, "blocks");

    // A byte-order mark may stand before the blanks.
    const std::size_t bom = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const auto first = source.find_first_not_of(kLeadingBlanks, bom);
    FUZZ_CHECK(result.read <= size, "read past the end");
    if (result.wellFormed) {
        FUZZ_CHECK(first != std::string_view::npos && source.substr(first).starts_with("{\\rtf"),
                   "well formed without {\\rtf");
        FUZZ_CHECK(result.read > first && source[result.read - 1] == '}',
                   "well formed without its closing brace last read");
        // The same source without that brace is cut short, and what follows the brace is not
        // read: the document up to it reads the same.
        std::string open(source.substr(0, result.read));
        open.pop_back();
        QTextDocument cut;
        FUZZ_CHECK(!readRtf(open, cut).wellFormed, "well formed without its closing brace");
        if (result.read < size) {
            QTextDocument upToTheEnd;
            readRtf(source.substr(0, result.read), upToTheEnd);
            FUZZ_CHECK(upToTheEnd.toHtml() == doc.toHtml(), "the source after its end was read");
        }
    }

    // Reading replaces the document's formats and text and adds nothing to undo.
    QTextDocument used;
    fillWithOtherContent(used);
    const RtfReadResult again = readRtf(source, used);
    FUZZ_CHECK(again.wellFormed == result.wellFormed, "a second reading judges differently");
    FUZZ_CHECK(used.isUndoRedoEnabled(), "undo left off");
    FUZZ_CHECK(!used.isUndoAvailable(), "the reading is an undo step");
    const QString html = doc.toHtml();
    FUZZ_CHECK(used.toHtml() == html, "reading into a used document differs:\n" +
                                          used.toHtml().toStdString() + "\nand\n" +
                                          html.toStdString());

    // A source cut anywhere reads as the beginning of the whole source, but for its last few
    // characters: a cut may end inside a control word (\u23 for \u233; \li- for \li-5, whose
    // minus is then text) or inside a multi-byte character (up to three replacement characters
    // for the bytes of a character of UTF-8), and the two together give four.
    if (size > 1) {
        std::uint32_t h = 2166136261u;
        for (unsigned char c : source)
            h = (h ^ c) * 16777619u;
        const std::size_t cutAt = h % size;
        QTextDocument part;
        const RtfReadResult partResult = readRtf(source.substr(0, cutAt), part);
        if (result.wellFormed && cutAt < result.read)
            FUZZ_CHECK(!partResult.wellFormed, "cut at " + std::to_string(cutAt) + ", well formed");
        // Paragraph ends are left out of both: a table cut inside a row keeps that row's cells
        // still to come, empty, and a row of more cells later on gives every row of its table
        // a cell more, so the cells' texts come in the same order but the breaks between
        // them differ.
        QString whole = doc.toPlainText();
        whole.remove(u'\n');
        QString partText = part.toPlainText();
        partText.remove(u'\n');
        FUZZ_CHECK(whole.startsWith(partText.left(std::max<qsizetype>(0, partText.size() - 4))),
                   "cut at " + std::to_string(cutAt) + ": " + shownText(partText) +
                       " does not begin " + shownText(whole));
    }
    return 0;
}
