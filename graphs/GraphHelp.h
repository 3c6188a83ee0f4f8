// SPDX-License-Identifier: GPL-3.0-or-later
// Help context numbers of the graph windows: each window's own topic (which also covers its
// data boxes), and the topics of the controls all six share. The help file's graph section
// holds a topic under each number.
#pragma once

#include "GraphWindows.h"

namespace nestwise::graphhelp {

// The windows' topics, in the order of GraphWindow: 770 to 775.
inline constexpr int kFirstWindow = 770;
constexpr int windowTopic(GraphWindow window) {
    return kFirstWindow + static_cast<int>(window);
}

inline constexpr int kShow = 780;
inline constexpr int kSave = 781;
inline constexpr int kPrint = 782;
inline constexpr int kLineStyle = 783;  // opbPatterned, opbSolid
inline constexpr int kGridLines = 784;  // chbHorizontal, chbVertical
inline constexpr int kNavigation = 785; // Command3 .. Command7
inline constexpr int kChart = 786;      // Graph1 and its context menu

} // namespace nestwise::graphhelp
