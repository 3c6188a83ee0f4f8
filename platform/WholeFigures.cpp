// SPDX-License-Identifier: GPL-3.0-or-later
#include "WholeFigures.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace nestwise {

namespace {

// The smallest size a figure is drawn at; a figure that needs less is very unusual (more than
// thirty digits in a result box) and then shows its end, as a box does.
constexpr double kSmallestFigure = 4;
// The blank QLineEdit keeps on each side of its text, in pixels.
constexpr int kTextMargin = 2;

int textRoom(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kTextMargin;
}

void fit(QLineEdit* box, const QFont& own) {
    const QString text = box->text();
    const int room = textRoom(box);
    QFont font = own;
    while (QFontMetrics(font).horizontalAdvance(text) > room &&
           font.pointSizeF() - 0.25 >= kSmallestFigure)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    box->setFont(font);
    box->setToolTip(text);
    // A figure set by the program is shown from its start; in a box being typed into the
    // cursor stays where the typing is.
    if (!box->hasFocus()) box->setCursorPosition(0);
}

} // namespace

void keepFiguresWhole(QLineEdit* box) {
    const QFont own = box->font();
    QObject::connect(box, &QLineEdit::textChanged, box, [box, own] { fit(box, own); });
    fit(box, own);
}

} // namespace nestwise
