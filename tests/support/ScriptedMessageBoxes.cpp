// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted message boxes of window tests.
#include "ScriptedMessageBoxes.h"

#include <QtDebug>

#include <optional>

namespace nestwise::test {

namespace {

QString answerName(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    }
    return {};
}

// Shows the stored line breaks, so a failure names the text exactly.
QString visible(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return shown;
}

} // namespace

void ScriptedMessageBoxes::show(const QString& text, bool question) {
    m_shown.append({text, question, m_open > 0});
    if (m_whileOpen) {
        ++m_open;
        // A copy: the action may replace itself.
        const auto action = m_whileOpen;
        action(text);
        --m_open;
    }
}

void ScriptedMessageBoxes::message(QWidget*, const QString& text) {
    show(text, false);
}

Answer ScriptedMessageBoxes::question(QWidget*, const QString& text) {
    // The answer is taken when the box opens, so a box opened from inside this one takes the
    // next answer.
    std::optional<Answer> answer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    } else {
        const QString failure =
            QStringLiteral("unexpected question \"%1\" (no answer queued)").arg(visible(text));
        qWarning().noquote() << failure;
        m_unexpected << failure;
    }
    show(text, true);
    // An unexpected question ends as the user closing the box would.
    return answer.value_or(Answer::Cancel);
}

QStringList ScriptedMessageBoxes::texts() const {
    QStringList list;
    for (const ShownMessage& shown : m_shown)
        list << shown.text;
    return list;
}

bool ScriptedMessageBoxes::anyInsideAnother() const {
    for (const ShownMessage& shown : m_shown) {
        if (shown.insideAnother) return true;
    }
    return false;
}

QStringList ScriptedMessageBoxes::unused() const {
    QStringList list;
    for (Answer answer : m_answers)
        list << QStringLiteral("unused answer: next question answers ") + answerName(answer);
    return list;
}

QString ScriptedMessageBoxes::report() const {
    return (m_unexpected + unused()).join(QLatin1Char('\n'));
}

void ScriptedMessageBoxes::clear() {
    m_answers.clear();
    m_whileOpen = {};
    m_shown.clear();
    m_unexpected.clear();
}

} // namespace nestwise::test
