// SPDX-License-Identifier: GPL-3.0-or-later
// Figures shown whole. A result or total box is as wide as the layout made it; a figure wider
// than that would scroll and lose its first digits, which reads as a different number. So the
// box's font shrinks until the whole figure fits, and the tooltip holds the figure.
#pragma once

class QLineEdit;

namespace nestwise {

// From now on the box fits every text it is given: at its own font when the text fits, else
// at the largest smaller size (a quarter point at a time) at which it does.
void keepFiguresWhole(QLineEdit* box);

} // namespace nestwise
