// SPDX-License-Identifier: GPL-3.0-or-later
// Layout helpers shared by every window: positions and sizes given in twips become logical
// pixels (1440 twips per inch at 96 logical dpi, so 15 twips per pixel; Qt's high-dpi scaling
// does the rest); the program's few colours, its palettes and its fonts come from here too, so
// that every window maps the layout's fonts to the desktop's in the same way.
#pragma once

#include "Twips.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QRect>
#include <QString>

namespace nestwise::layout {

constexpr int twips(int value) {
    return (value + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}
inline QRect twipsRect(const TwipsRect& r) {
    return twipsRect(r.left, r.top, r.width, r.height);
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

// The menu bar and its menus, in the font of the layout's labels rather than the desktop's, so
// that every menu of the bar fits the main screen's fixed width.
inline QFont menuFont() {
    return sansFont(8.25);
}

// The lists and tables of the windows laid out in twips, whose rows must fit the room the
// layout gives them, whatever the desktop's font.
inline QFont tableFont() {
    return sansFont(8.25);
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
// disabled groups: grey windows with black captions, white boxes with black text, and for the
// rest the toolkit's own light colours (light grey buttons, blue selections, pale yellow
// tooltips), so that the windows look as they do on a light desktop. A window that sets it
// takes nothing from the desktop's colour scheme, so no control mixes the two: under a dark
// scheme's indicator colours, an unticked check box would read as ticked. Disabled captions and
// box texts are a mid grey that stays legible on the grey windows.
inline QPalette programPalette() {
    struct RoleColours {
        QPalette::ColorRole role;
        QColor normal;
        QColor disabled;
    };
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor dim(128, 128, 128);
    const QColor face(239, 239, 239);
    const QColor faded(190, 190, 190);
    const RoleColours roles[] = {
        {QPalette::Window, grey(), grey()},
        {QPalette::WindowText, black, dim},
        {QPalette::Base, white, face},
        {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
        {QPalette::Text, black, dim},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
        {QPalette::Button, face, face},
        {QPalette::ButtonText, black, faded},
        {QPalette::BrightText, white, white},
        {QPalette::Light, white, white},
        {QPalette::Midlight, QColor(202, 202, 202), QColor(202, 202, 202)},
        {QPalette::Mid, QColor(184, 184, 184), QColor(184, 184, 184)},
        {QPalette::Dark, QColor(159, 159, 159), faded},
        {QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177)},
        {QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145)},
        {QPalette::HighlightedText, white, white},
        {QPalette::Link, blue(), blue()},
        {QPalette::LinkVisited, QColor(255, 0, 255), QColor(255, 0, 255)},
        {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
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
