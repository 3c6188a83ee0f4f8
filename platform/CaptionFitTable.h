// SPDX-License-Identifier: GPL-3.0-or-later
// Caption fits kept from an earlier measurement, so that a window laid out in fixed places
// need not shape every caption at several sizes at every start. A fit depends on the captions,
// their rooms and fonts, and on how this desktop renders those fonts; the key of a group
// therefore names, besides each caption, its font and room, the toolkit's version, the screen's
// dots per inch, the font's line spacing and the caption's width as this desktop sets it in its
// own font. A desktop whose fonts or rendering differ gives another key, and its captions are
// measured as before.
#pragma once

#include "Captions.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace nestwise {

// The key under which a group's fit is kept.
QString captionFitKey(const std::vector<CaptionRoom>& group);

// The size kept for the key, if one is.
std::optional<double> keptCaptionFit(const QString& key);

// One kept fit: the group's key and its size.
struct KeptCaptionFit {
    const char* key;
    double size;
};

// Every kept fit.
std::span<const KeptCaptionFit> keptCaptionFits();

} // namespace nestwise
