// SPDX-License-Identifier: GPL-3.0-or-later
// Captions that always fit the room the layout gives them. The program's windows are laid out
// in fixed places; the desktop's sans font may be wider than the one the layout was drawn for,
// so a caption's font is made smaller, a quarter point at a time, until it fits. A group of
// captions shares one size, so a window still looks even.
#pragma once

#include "Twips.h"

#include <QPushButton>
#include <QSizeF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QComboBox;
class QWidget;

namespace nestwise {

// A caption, the widget that shows it, and the room it has.
struct CaptionRoom {
    QWidget* widget;
    QString text;
    QSizeF room;
    bool wrap; // word-wrapped onto as many lines as the room is high
};

// The largest point size, at most the widget's own and not below 6, at which every caption of
// the group fits; every widget of the group gets it. Returns the size. A group met before in
// the same fonts, rendered the same way (see CaptionFitTable.h), takes the size kept for it
// instead of being shaped again at every start.
double fitCaptions(const std::vector<CaptionRoom>& group);

// The size fitCaptions() finds by measuring the captions, whether or not one is kept for the
// group; the widgets are left as they are.
double measureCaptionFit(const std::vector<CaptionRoom>& group);

// One fit made while a log is set: the group's key, the size kept for it if any, and the size
// measured.
struct CaptionFitRecord {
    QString key;
    std::optional<double> kept;
    double measured;
};

// While log is not null, every fit is measured even where a size is kept, and logged there, so
// that a test can hold every kept size to the measured one. Null stops the logging.
void logCaptionFits(std::vector<CaptionFitRecord>* log);

// Gives a drop-down list the largest font, at most its own and not below 6 points, at which
// its longest item fits beside the drop-down arrow. Returns the size.
double fitListItems(QComboBox* list);

// A push button whose caption wraps onto several lines when it is long; text() stays the one
// caption, as its accessible name is.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Where the caption is drawn, inside the bevel.
    QRect captionRoom() const;

    // The button's caption and its room, wrapped, for fitCaptions().
    CaptionRoom room() { return {this, text(), QSizeF(captionRoom().size()), true}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A command button of a window laid out in fixed places: named, placed, with its caption as
// its accessible name, in the given font and not a default button (Enter belongs to the boxes
// of the window). Its caption is not fitted yet: a window fits its buttons alone or as one
// group, with room().
WrappingButton* makeCommandButton(QWidget* window, const char* name, const QString& caption,
                                  const QRect& place, const QFont& font);

// One button of a window's row of command buttons: its name, caption, place and help topic.
struct CommandButtonPlace {
    const char* name;
    const char* caption;
    TwipsRect place;
    int help;
};

// Makes a window's command buttons in the order given, which is also their tab order, each with
// its caption fitted alone and its help topic. Returns the last one, after which the window's
// next control takes its turn.
QWidget* makeCommandButtons(QWidget* window, std::span<const CommandButtonPlace> places,
                            const QFont& font);

} // namespace nestwise
