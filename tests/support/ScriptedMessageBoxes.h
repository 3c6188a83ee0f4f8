// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted message boxes for window tests: every text shown is recorded as stored (line feed +
// carriage return pairs included), questions answer from a queue, and a question nothing
// expected is a failure the test sees through verifyAllUsed() (NESTWISE_VERIFY_SCRIPT).
#pragma once

#include "Services.h"
#include "VerifyScript.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

namespace nestwise::test {

struct ShownMessage {
    QString text;
    bool question = false;
    // Shown while another box was still open: one box opened another.
    bool insideAnother = false;
};

class ScriptedMessageBoxes : public MessageBoxes {
public:
    void message(QWidget* parent, const QString& text) override;
    Answer question(QWidget* parent, const QString& text) override;

    void nextAnswer(Answer answer) { m_answers.push_back(answer); }
    // Runs inside every box, as if the user did something while it is open (typing, clicking,
    // a timer firing). Pass {} to stop.
    void setWhileOpen(std::function<void(const QString& text)> action) {
        m_whileOpen = std::move(action);
    }

    // Every box in the order it opened.
    const QList<ShownMessage>& shown() const { return m_shown; }
    QStringList texts() const;
    bool anyInsideAnother() const;

    const QStringList& unexpected() const { return m_unexpected; }
    QStringList unused() const;
    bool verifyAllUsed() const { return m_unexpected.isEmpty() && m_answers.empty(); }
    QString report() const;
    void clear();

private:
    void show(const QString& text, bool question);

    std::deque<Answer> m_answers;
    std::function<void(const QString&)> m_whileOpen;
    QList<ShownMessage> m_shown;
    QStringList m_unexpected;
    int m_open = 0;
};

} // namespace nestwise::test
