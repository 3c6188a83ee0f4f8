// Layout helpers shared by every window: positions and sizes given in twips become logical
// pixels (1440 twips per inch at 96 logical dpi, so 15 twips per pixel; Qt's high-dpi scaling
// does the rest), and the program's few colours come from one palette.
#pragma once

#include <QColor>
#include <QRect>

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

} // namespace nestwise::layout
