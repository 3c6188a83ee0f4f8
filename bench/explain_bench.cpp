// SPDX-License-Identifier: GPL-3.0-or-later
// Explanation speed: filling the shipped template for the worked plan and reading the filled
// source into a document, as the explanation window does when it opens (also with the first
// layout at the window's wrapping width); and reading 1 MiB RTF files of the kind a word
// processor writes, denser ones, one long table, and hostile ones. The projections run once before
// timing.
#include "ExplanationFill.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "RtfReader.h"
#include "WorkedPlan.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace nestwise;

namespace {

std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

std::string shippedTemplate() {
    return readBytes(QStringLiteral(NESTWISE_EXPLANATION_TEMPLATE));
}

// The worked plan: 10000, 200 a month growing 4 % for 20 years at 11 %, inflation 3; then 25
// years at 7 % taxed at 30.
struct WorkedPlan {
    PlanState ps;
    InMemoryScreen screen{ps};

    WorkedPlan() {
        InitPlanState(ps);
        screen.select(Combo::comType, kTaxDeferred);
        screen.select(Combo::comFreq, "12");
        test::enter(screen, test::kWorkedPlanEntries);
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
    }
};

void fillAndRead(benchmark::State& state, bool layOut) {
    const std::string source = shippedTemplate();
    if (source.empty()) state.SkipWithError("the shipped template cannot be read");
    WorkedPlan plan;
    if (!plan.ps.Prompt.empty()) state.SkipWithError(plan.ps.Prompt.c_str());
    for (auto _ : state) {
        const FilledExplanation filled =
            fillExplanation(source, plan.ps, explanationTexts(plan.screen));
        QTextDocument doc;
        readRtf(filled.rtf, doc);
        if (layOut) {
            doc.setTextWidth(8500.0 / 15); // the window's wrapping width, in logical pixels
            benchmark::DoNotOptimize(doc.size());
        }
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

// 1 MiB of RTF as LibreOffice Writer writes it: the head of one of the test documents it saved
// (font, colour and style tables, document settings), then the paragraphs of all three
// documents (a heading, styled runs, a table, accents and Unicode) over and over.
std::string writerRtf(std::size_t size) {
    const QString dir = QStringLiteral(NESTWISE_WRITER_RTF_DIR "/");
    std::string rtf;
    std::string bodies;
    for (const char* file : {"styles.rtf", "table.rtf", "international.rtf"}) {
        const std::string source = readBytes(dir + QString::fromLatin1(file));
        const std::size_t start = source.find("\\pgndec");
        const std::size_t end = source.rfind('}');
        if (start == std::string::npos || end == std::string::npos) return {};
        if (rtf.empty()) rtf = source.substr(0, start);
        bodies += source.substr(start, end - start);
    }
    while (rtf.size() + bodies.size() < size)
        rtf += bodies;
    rtf += bodies.substr(0, bodies.rfind("\\par ", size - rtf.size()));
    rtf += "\\par }";
    return rtf;
}

// About 1 MiB of RTF much denser in format changes than a word processor's: paragraphs that
// change alignment, with bold, italic and coloured runs, accents as hex bytes and characters
// beyond Windows-1252 as Unicode codes with stand-ins, each run in its own group.
std::string denseRtf(std::size_t size) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                      "{\\fonttbl{\\f0\\froman\\fcharset0 Liberation Serif;}"
                      "{\\f1\\fswiss\\fcharset0 Liberation Sans;}}"
                      "{\\colortbl;\\red0\\green0\\blue0;\\red201\\green33\\blue30;}"
                      "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 Heading 1;}}"
                      "{\\*\\generator Writer;}\n";
    static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    for (int p = 0; rtf.size() < size - 600; ++p) {
        rtf += "\\pard\\plain \\s0";
        rtf += kAlign[p % 4];
        rtf += "\\li360\\sa120\\f0\\fs24 ";
        rtf += "{\\loch Your savings grow by }{\\loch\\b deposits}{\\loch  and by }"
               "{\\loch\\i interest}{\\loch , less taxes on each withdrawal. Caf\\'e9 na\\'efve "
               "Gr\\'f6\\'dfe, }{\\loch\\cf2 \\u917\\'3f\\u955\\'3f\\u955\\'3f}{\\loch  and a "
               "longer stretch of plain words that runs on so that the paragraph wraps over "
               "several lines on the page, as the prose of a real document does.}\n\\par ";
    }
    rtf += "}";
    return rtf;
}

// About 1 MiB of RTF as a hand-edited template might hold it at worst, in three ways that each
// once cost time in the square of the size: thousands of code page numbers, each used for a
// byte; a font table entry of blanks followed by many empty groups; thousands of fonts, each
// used for a word.
std::string codePagesRtf(std::size_t size) {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int n = 1; rtf.size() < size - 16; n = n % 65535 + 1)
        rtf += "\\ansicpg" + std::to_string(n) + "\\'e9 ";
    return rtf + "}";
}

std::string blankFontNameRtf(std::size_t size) {
    std::string rtf = "{\\rtf1{\\fonttbl " + std::string(size / 2, ' ');
    while (rtf.size() < size - 8)
        rtf += "{}";
    return rtf + "}x}";
}

std::string manyFontsRtf(std::size_t size) {
    const int fonts = static_cast<int>(size / 48);
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int f = 0; f < fonts; ++f)
        rtf += "{\\f" + std::to_string(f) + "\\fswiss Font " + std::to_string(f) + ";}";
    rtf += "}";
    for (int f = 0; rtf.size() < size - 16; f = (f + 1) % fonts)
        rtf += "\\f" + std::to_string(f) + " word ";
    return rtf + "}";
}

// About 1 MiB of one long table of three columns, one row after another, each row defined
// again as word processors write it: the rows must cost the same however many came before.
std::string longTableRtf(std::size_t size) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\pard before\\par ";
    for (int row = 1; rtf.size() < size - 64; ++row)
        rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl\\ql " +
               std::to_string(row) + "\\cell\\pard\\intbl\\qr $" + std::to_string(row * 200) +
               ".00\\cell\\pard\\intbl\\qr $12,741.72\\cell\\row\n";
    return rtf + "\\pard after\\par}";
}

void readLargeRtf(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string rtf = make(std::size_t{1} << 20);
    if (rtf.empty()) state.SkipWithError("the test documents cannot be read");
    std::unique_ptr<QTextDocument> doc;
    for (auto _ : state) {
        // A new document each time, as a newly opened window has; giving up the last one is
        // not part of reading.
        state.PauseTiming();
        doc = std::make_unique<QTextDocument>();
        state.ResumeTiming();
        const RtfReadResult result = readRtf(rtf, *doc);
        if (!result.wellFormed) state.SkipWithError("the generated source is not well formed");
        benchmark::DoNotOptimize(doc->characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(rtf.size()));
}

} // namespace

BENCHMARK_CAPTURE(fillAndRead, build, false)
    ->Name("explain/fill_and_build_shipped_template")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fillAndRead, layout, true)
    ->Name("explain/fill_build_and_lay_out_shipped_template")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLargeRtf, writer, writerRtf)
    ->Name("explain/read_1MiB_rtf_as_writer_writes_it")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLargeRtf, dense, denseRtf)
    ->Name("explain/read_1MiB_rtf_dense_in_format_changes")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLargeRtf, longTable, longTableRtf)
    ->Name("explain/read_1MiB_rtf_of_one_long_table")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLargeRtf, codePages, codePagesRtf)
    ->Name("explain/read_1MiB_rtf_naming_thousands_of_code_pages")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLargeRtf, blankFontName, blankFontNameRtf)
    ->Name("explain/read_1MiB_rtf_with_a_blank_font_name_and_many_groups")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readLargeRtf, manyFonts, manyFontsRtf)
    ->Name("explain/read_1MiB_rtf_using_thousands_of_fonts")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
