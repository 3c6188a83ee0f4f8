// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionFitTable.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>

namespace nestwise {

namespace {

// The main screen's groups as measured on the desktop the program is built and tested on: Qt
// 6.4 with Debian's Liberation fonts at 96 dots per inch. The caption fit test prints the row
// of any group measured without a kept size, and fails where a kept size differs from the
// measured one.
#include "KeptCaptionFits.inc"

QString number(double value) {
    return QString::number(value, 'g', 17);
}

// How this desktop renders a font: its line spacing and height, in the font's own units of a
// pixel. Measured once a font and screen.
QString rendering(const QFont& font, const QString& screen) {
    static QHash<QString, QString> measured;
    const QString name = font.toString();
    const auto at = measured.constFind(screen + name);
    if (at != measured.cend()) return *at;
    const QFontMetricsF metrics(font);
    const QString text = name + QStringLiteral(" spacing ") + number(metrics.lineSpacing()) +
                         QStringLiteral(" height ") + number(metrics.height());
    measured.insert(screen + name, text);
    return text;
}

QString screenDescription() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    QString text = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    if (!screen) return text + QStringLiteral(" with no screen");
    return text + QStringLiteral(" at ") + number(screen->logicalDotsPerInchX()) +
           QLatin1Char('x') + number(screen->logicalDotsPerInchY()) +
           QStringLiteral(" dpi, ratio ") + number(screen->devicePixelRatio());
}

} // namespace

QString captionFitKey(const std::vector<CaptionRoom>& group) {
    const QString screen = screenDescription();
    QString key = screen;
    for (const CaptionRoom& r : group) {
        // The caption's width in its own font tells how this desktop sets those very glyphs;
        // the widget draws them in that font or a smaller one anyway.
        const QFont& font = r.widget->font();
        key += QStringLiteral("\n") + rendering(font, screen) + QStringLiteral("; width ") +
               number(QFontMetricsF(font).horizontalAdvance(r.text)) + QStringLiteral("; room ") +
               number(r.room.width()) + QLatin1Char('x') + number(r.room.height()) +
               (r.wrap ? QStringLiteral(" wrapped; ") : QStringLiteral(" one line; ")) + r.text;
    }
    return key;
}

std::span<const KeptCaptionFit> keptCaptionFits() {
    return kKeptFits;
}

std::optional<double> keptCaptionFit(const QString& key) {
    static const QHash<QString, double> kept = [] {
        QHash<QString, double> table;
        for (const KeptCaptionFit& fit : kKeptFits)
            table.insert(QString::fromUtf8(fit.key), fit.size);
        return table;
    }();
    const auto at = kept.constFind(key);
    if (at == kept.cend()) return std::nullopt;
    return *at;
}

} // namespace nestwise
