// SPDX-License-Identifier: GPL-3.0-or-later
#include "Captions.h"

#include "CaptionFitTable.h"
#include "ContextHelp.h"
#include "Layout.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

#include <algorithm>

namespace nestwise {

namespace {

// Shrinking stops once a size is no longer above this many points; a caption that still does not
// fit is shown at that size anyway.
constexpr double kSmallest = 6;

// Where fits are logged for a test, or null.
std::vector<CaptionFitRecord>* fitLog = nullptr;

// Without wrapping, line breaks in the text count as spaces, so the caption is measured as a
// single line.
int flagsFor(bool wrap) {
    return (wrap ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::AlignLeft | Qt::AlignTop;
}

bool fitsAt(const QFont& base, double size, const CaptionRoom& r) {
    QFont font = base;
    font.setPointSizeF(size);
    // Measured in whole pixels, as the widget lays the caption out.
    const QSize room = r.room.toSize();
    // The width is where lines wrap; the height is far beyond need, so it never limits the result.
    // A word too wide to wrap makes the rectangle wider than the room, and the size is refused.
    const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 1000000),
                                                       flagsFor(r.wrap), r.text);
    return need.width() <= room.width() && need.height() <= room.height();
}

// A first guess of the fitting size, without loading a font for every candidate: glyph
// advances grow in proportion to the point size, so the caption is measured once, word by
// word, and laid out again by arithmetic.
double estimatedSize(const QFont& font, const CaptionRoom& r) {
    const QFontMetricsF metrics(font);
    const double base = font.pointSizeF();
    const QStringList words = r.text.split(QLatin1Char(' '));
    QList<double> widths;
    for (const QString& w : words)
        widths.append(metrics.horizontalAdvance(w));
    const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // From 9 points the sizes tried are 9, 8.75 and so on down to 6.25; if none fits, the smallest
    // is returned untested.
    for (double size = base; size > kSmallest; size -= 0.25) {
        const double scale = size / base;
        int lines = 1;
        double line = 0;
        bool fits = true;
        for (qsizetype k = 0; k < widths.size() && fits; ++k) {
            const double w = widths[k] * scale;
            // With room 100, a blank of 5 and words of 60, 30 and 40 at this scale, the first line
            // reaches 60, then 95; the third word would make 140, so it starts a second line at
            // 40.
            const double withWord = (k == 0 ? 0 : line + blank * scale) + w;
            if (k == 0 || withWord <= r.room.width() || !r.wrap) {
                line = k == 0 ? w : withWord;
            } else {
                ++lines;
                line = w;
            }
            // A single word wider than the room cannot be broken, so this size is given up at
            // once.
            fits = w <= r.room.width();
        }
        // The width test here is what refuses an unwrapped caption, whose one line has grown past
        // the room unchecked.
        if (fits && line <= r.room.width() &&
            lines * metrics.lineSpacing() * scale <= r.room.height())
            return size;
    }
    return kSmallest;
}

} // namespace

double measureCaptionFit(const std::vector<CaptionRoom>& group) {
    if (group.empty()) return 0;
    // Larger than a caption's real size, so the tightest caption of the group sets the result.
    double size = 1000;
    for (const CaptionRoom& r : group)
        size = std::min(size, estimatedSize(r.widget->font(), r));
    // The guess is checked with a real measurement at the chosen size; hinting may ask for a
    // little less.
    auto allFit = [&](double s) {
        return std::all_of(group.begin(), group.end(),
                           [&](const CaptionRoom& r) { return fitsAt(r.widget->font(), s, r); });
    };
    while (size > kSmallest && !allFit(size))
        size -= 0.25;
    return size;
}

double fitCaptions(const std::vector<CaptionRoom>& group) {
    if (group.empty()) return 0;
    // The key names each widget's present font, so it must be made before the loop below changes
    // the fonts.
    const QString key = captionFitKey(group);
    const std::optional<double> kept = keptCaptionFit(key);
    double size = 0;
    if (!kept || fitLog) {
        size = measureCaptionFit(group);
        if (fitLog) fitLog->push_back({key, kept, size});
    }
    // While logging, the kept size still wins over the measured one, so a log does not change what
    // the window shows.
    if (kept) size = *kept;
    for (const CaptionRoom& r : group) {
        QFont font = r.widget->font();
        font.setPointSizeF(size);
        r.widget->setFont(font);
    }
    return size;
}

// The log stays the caller's and must live until another log or null is set.
void logCaptionFits(std::vector<CaptionFitRecord>* log) {
    fitLog = log;
}

double fitListItems(QComboBox* list) {
    // The drop-down arrow and the frame take this much of the list's width.
    constexpr int kArrowRoom = 28;
    // The height is practically unlimited, so only width decides: a list 128 pixels wide leaves
    // 100 for its items. The list needs its final width before this call.
    const QSizeF room(list->width() - kArrowRoom, 1e6);
    std::vector<CaptionRoom> items;
    items.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        items.push_back({list, list->itemText(i), room, false});
    // All items name the same widget, so the longest one sets its font; an empty list gives 0 and
    // keeps its font.
    return fitCaptions(items);
}

QRect WrappingButton::captionRoom() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style then draws only the button itself; the caption, copied first, is drawn below with
    // wrapping.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // This is the same rectangle that room() hands to the fitting, so a size found there holds
    // here.
    painter.drawText(captionRoom(), Qt::AlignCenter | Qt::TextWordWrap, caption);
}

WrappingButton* makeCommandButton(QWidget* window, const char* name, const QString& caption,
                                  const QRect& place, const QFont& font) {
    auto* button = new WrappingButton(caption, window);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setFont(font);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

QWidget* makeCommandButtons(QWidget* window, std::span<const CommandButtonPlace> places,
                            const QFont& font) {
    QWidget* previous = nullptr;
    for (const CommandButtonPlace& place : places) {
        WrappingButton* b =
            makeCommandButton(window, place.name, QString::fromLatin1(place.caption),
                              layout::twipsRect(place.place), font);
        // The room comes from the button's geometry and font, so both must be set before this.
        fitCaptions({b->room()});
        setHelpContext(b, place.help);
        if (previous) QWidget::setTabOrder(previous, b);
        previous = b;
    }
    // Null when no places were given.
    return previous;
}

} // namespace nestwise
