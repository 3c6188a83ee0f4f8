// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help on every window: each control or menu item may carry a help context number; F1
// opens the help file at the number of the control that has the focus, or of the highlighted
// menu item, and at the index where there is none.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace nestwise {

class CommonDialog;

inline const QString kHelpFile = QStringLiteral("Nestwise.Hlp");
// Help commands of the common-dialog object: open at a context number, or at the index.
inline constexpr int kHelpContext = 1;
inline constexpr int kHelpIndex = 3;

// Gives a widget or a menu action its help context number.
void setHelpContext(QObject* object, int context);
// The context number of a widget (or of the nearest parent that has one), or 0.
int helpContextOf(const QObject* object);

// Makes F1 on window (and on its menus) open help through the window's dialog object.
void enableContextHelp(QWidget* window, CommonDialog& dialog);

// Opens help at a context number (0 for the index) through a dialog object.
void showHelp(CommonDialog& dialog, int context);

} // namespace nestwise
