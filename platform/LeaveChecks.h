// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a box when the person leaves it, as every window of the program runs it. A
// window names the boxes to watch and gives one callback, check(box), that judges the box's
// text and returns a refusal or none; everything about *when* a check runs lives here:
//  - Only a move to another control of the same window (Tab, Shift+Tab or a click) checks the
//    box. A message box, a menu or another window taking the activation checks nothing, and
//    neither does a move made while a message box is open, so one message never leads to
//    another.
//  - The check runs once the focus has settled, not in the middle of the focus change. Boxes
//    left in quick succession are checked in the order they were left, until one is refused.
//  - A refusal's message is shown over the window and the focus goes back; the refused text
//    keeps its characters.
//  - A click on a button registered with holdBackClick() that takes the focus from a box
//    waits: the check runs as the button is released, and a refusal holds the click back, so
//    that no command runs on a text just refused.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace nestwise {

class OneMessageAtATime;

// Why a box's text was refused, and where the focus goes back to.
struct Refusal {
    QString message;
    // The control at fault; nullptr for the box that was left.
    QWidget* focus = nullptr;
};

class LeaveChecks : public QObject {
public:
    // check(box) judges the text of a watched box that was left. It may change the box when
    // the text passes (a reformatted amount) or show a caution; it returns the refusal, if
    // any, without showing it.
    using Check = std::function<std::optional<Refusal>(QWidget* box)>;

    LeaveChecks(QWidget* window, OneMessageAtATime& messages, Check check);

    // Checks the box whenever it is left.
    void watch(QWidget* box);
    // Runs command on a click of the button, unless the click took the focus from a box whose
    // check refused it.
    void holdBackClick(QAbstractButton* button, std::function<void()> command);

    // Runs the checks still waiting now (a command about to read the boxes calls it).
    void runPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isWatched(const QObject* object) const;
    bool isHoldBackButton(const QObject* object) const;

    QWidget* m_window;
    OneMessageAtATime& m_messages;
    Check m_check;
    std::vector<QWidget*> m_boxes;
    std::vector<QAbstractButton*> m_holdBack;

    std::vector<QPointer<QWidget>> m_pending; // boxes left whose check has not run yet
    // The pending checks wait for a pressed button to be released.
    bool m_awaitsRelease = false;
    // The control that took the focus when the pending boxes were left.
    QPointer<QWidget> m_focusTarget;
    // The control a refusal sent the focus back from: its click does not run.
    QPointer<QWidget> m_refusedTarget;
};

} // namespace nestwise
