// SPDX-License-Identifier: GPL-3.0-or-later
// The explanation document as the explanation window makes it when it opens: the template
// found and read, its placeholders filled from the plan and the main screen, and the filled
// source read into the window's document. The projections must have run first.
#pragma once

#include "ExplanationTemplate.h"

#include <QString>

#include <string>

class QTextDocument;

namespace nestwise {

struct PlanState;
class MainScreenFields;

struct BuiltExplanation {
    // False when the template is missing, unreadable or not a whole RTF document: the window
    // must not open. A missing or unreadable template leaves the document as it was; a damaged
    // one leaves it empty.
    bool built = false;
    // The document's RTF source, byte for byte what a save writes.
    std::string rtf;
    // To be shown when not empty: why there is no template or why it cannot be used, or that the
    // plan type is none of the three (the document then shows the template with no placeholder
    // replaced).
    QString message;
};

BuiltExplanation buildExplanation(const PlanState& ps, const MainScreenFields& screen,
                                  QTextDocument& document,
                                  const QStringList& templatePaths = explanationTemplatePaths());

} // namespace nestwise
