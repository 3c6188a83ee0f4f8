// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: a window that shows the help file "Nestwise.Hlp" (HTML with one anchor per
// context number) at its index or at a topic. The file is looked for by its bare name where
// every data file of the program is (DataFiles.h).
//
// Like a browser, it remembers the topics visited: Back and Forward walk that history,
// Contents goes to the index, Find (Ctrl+F) searches the text, and Escape closes the window.
// Once an owner is set, the window stands over it, as the program's other windows stand over
// the main screen.
#pragma once

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QWidget;

namespace nestwise {

class MessageBoxes;

class HelpViewer {
public:
    explicit HelpViewer(MessageBoxes& messages);
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Opens the file at its index (command 3) or at the topic of context (command 1).
    void show(const QString& helpFile, int command, int context);

    // The first place a help file of that name is found (see DataFiles.h), or empty.
    static QString locate(const QString& helpFile);

    QWidget* window() const;
    // The window the viewer stands over from its next opening on (the main screen).
    void setOwner(QWidget* owner) { m_owner = owner; }

    // Finds the next occurrence of text after the cursor, starting again at the top when
    // none is left below: false when the help holds it nowhere.
    bool find(const QString& text);

private:
    void build();

    MessageBoxes& m_messages;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_window;
    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_findText = nullptr;
    QLabel* m_findResult = nullptr;
};

} // namespace nestwise
