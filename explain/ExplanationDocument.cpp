// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplanationDocument.h"

#include "ExplanationFill.h"
#include "RtfReader.h"

#include <QTextDocument>

#include <string_view>

namespace nestwise {

// Loads the template, fills it, then parses the result into the caller's document, returning early
// when loading or parsing fails. The document is untouched until parsing starts.
BuiltExplanation buildExplanation(const PlanState& ps, const MainScreenFields& screen,
                                  QTextDocument& document, const QStringList& templatePaths) {
    const LoadedTemplate loaded = loadExplanationTemplate(templatePaths);
    if (!loaded.message.isEmpty()) return {false, {}, loaded.message};
    // The view only borrows the bytes of loaded.source, so loaded has to outlive this call.
    FilledExplanation filled = fillExplanation(
        std::string_view(loaded.source.constData(), static_cast<std::size_t>(loaded.source.size())),
        ps, explanationTexts(screen));
    // Parsing has to come before the return below, which moves filled.rtf away.
    if (!readRtf(filled.rtf, document).wellFormed) {
        document.clear();
        return {false, {}, damagedTemplateMessage(loaded.path)};
    }
    return {true, std::move(filled.rtf), QString::fromStdString(filled.message)};
}

} // namespace nestwise
