// SPDX-License-Identifier: GPL-3.0-or-later
// Layout helpers shared by every window: positions and sizes given in twips become logical
// pixels (1440 twips per inch at 96 logical dpi, so 15 twips per pixel; Qt's high-dpi scaling
// does the rest); the program's few colours, its palettes and its fonts come from here too, so
// that every window maps the layout's fonts to the desktop's in the same way.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QRect>
#include <QString>

namespace nestwise::layout {

constexpr int twips(int value) {
    return (value + 7) / 15;
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

inline QColor grey() {
    return QColor(192, 192, 192);
}
inline QColor turquoise() {
    return QColor(0, 255, 255);
}
inline QColor yellow() {
    return QColor(255, 255, 0);
}
inline QColor blue() {
    return QColor(0, 0, 255);
}

// "MS Sans Serif" of the layout becomes Liberation Sans, which has Arial's widths: of the sans
// fonts the system ships, it sets the layout's captions at their given sizes in the most
// windows, and nowhere below 7.5 points. (The desktop's general font, often wider, shrank
// some captions to 6 points.)
inline QFont sansFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The same for a window whose captions are wider, at their given size, than the rooms the
// layout leaves them before their boxes: Liberation Sans Narrow sets the main screen's
// captions at their given sizes, where every font of Arial's widths needs 7 points.
inline QFont narrowSansFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans Narrow"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// "Arial" of the layout becomes its metric twin, so that texts laid out for it keep their
// widths.
inline QFont arialFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// "Courier New" of the layout becomes its metric twin: the fixed-pitch font of the lists, in
// which right-aligned columns line up.
inline QFont fixedFont(double points) {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

// The program's own palette, complete in every colour role and in the active, inactive and
// disabled groups: grey windows and buttons with black captions, white boxes with black text,
// the desktop's classic shades for bevels, navy selections and pale yellow tooltips. A window
// that sets it takes nothing from the desktop's colour scheme, so no control mixes the two (a
// dark scheme's indicator under the program's black tick would read as ticked).
inline QPalette programPalette() {
    struct RoleColours {
        QPalette::ColorRole role;
        QColor normal;
        QColor disabled;
    };
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor dim(128, 128, 128);
    const RoleColours roles[] = {
        {QPalette::Window, grey(), grey()},
        {QPalette::WindowText, black, dim},
        {QPalette::Base, white, grey()},
        {QPalette::AlternateBase, QColor(240, 240, 240), grey()},
        {QPalette::Text, black, dim},
        {QPalette::PlaceholderText, dim, dim},
        {QPalette::Button, grey(), grey()},
        {QPalette::ButtonText, black, dim},
        {QPalette::BrightText, white, white},
        {QPalette::Light, white, white},
        {QPalette::Midlight, QColor(223, 223, 223), QColor(223, 223, 223)},
        {QPalette::Mid, QColor(160, 160, 160), QColor(160, 160, 160)},
        {QPalette::Dark, dim, dim},
        {QPalette::Shadow, black, black},
        {QPalette::Highlight, QColor(0, 0, 128), dim},
        {QPalette::HighlightedText, white, white},
        {QPalette::Link, blue(), dim},
        {QPalette::LinkVisited, QColor(128, 0, 128), dim},
        {QPalette::ToolTipBase, QColor(255, 255, 225), QColor(255, 255, 225)},
        {QPalette::ToolTipText, black, black},
    };
    QPalette p;
    for (const RoleColours& r : roles) {
        p.setColor(QPalette::Active, r.role, r.normal);
        p.setColor(QPalette::Inactive, r.role, r.normal);
        p.setColor(QPalette::Disabled, r.role, r.disabled);
    }
    return p;
}

// A window's background: grey, with black captions; every control inside takes the rest of
// the program's palette from it.
inline QPalette windowPalette() {
    return programPalette();
}

// A list box: white, with black items.
inline QPalette listPalette() {
    return programPalette();
}

// A text box: the given colour while it is open, grey when it is switched off, black text.
inline QPalette boxPalette(const QColor& open) {
    QPalette p = programPalette();
    p.setColor(QPalette::Active, QPalette::Base, open);
    p.setColor(QPalette::Inactive, QPalette::Base, open);
    p.setColor(QPalette::Disabled, QPalette::Base, grey());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Text, Qt::black);
    return p;
}

} // namespace nestwise::layout
