// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes on the desktop: Qt's QMessageBox with the program's texts.
#pragma once

#include "Services.h"

class QMessageBox;

namespace nestwise {

// A plain box with the text and OK, or Yes/No/Cancel for a question; no icon, and the
// application's name as the window title.
class QtMessageBoxes : public MessageBoxes {
public:
    void message(QWidget* parent, const QString& text) override;
    Answer question(QWidget* parent, const QString& text) override;
};

// The program stores a line break in a message as a line feed followed by a carriage return;
// on screen each such pair is one line break. The stored text itself never changes.
QString screenText(const QString& storedText);

// Sets up a box as message() (question = false) or question() shows it.
void setUpMessageBox(QMessageBox& box, const QString& storedText, bool question);

} // namespace nestwise
