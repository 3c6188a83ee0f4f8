// SPDX-License-Identifier: GPL-3.0-or-later
// Twips, the unit the windows' layouts and the metafiles are given in: 1440 per inch, so 15 per
// logical pixel at 96 logical dpi. No Qt here, so that the plain tables of a window's layout
// can hold places too.
#pragma once

namespace nestwise {

inline constexpr int kTwipsPerPixel = 15;

// A place on a window in twips: left, top, width, height.
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
};

} // namespace nestwise
