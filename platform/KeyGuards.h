// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard rules that hold in every window of the program.
#pragma once

#include <QObject>

class QApplication;

namespace nestwise {

// An entry box never takes a character typed with Alt: Alt with a letter is a menu or button
// access key, and where no access key answers it the letter must not land in the box ("c"
// from Alt+C in a balance box). AltGr, which types characters on many keyboards, reaches the
// box as before, and so does Ctrl+Alt, the AltGr of some systems.
class AltTextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Puts the guard over the whole program.
void installKeyGuards(QApplication& app);

} // namespace nestwise
