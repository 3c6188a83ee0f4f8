// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: a window that shows the help file "Nestwise.Hlp" (HTML with one anchor per
// context number) at its index or at a topic. The file is looked for by its bare name in the
// current folder first, then where the program's data is installed.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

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

    // Where a help file of that name is looked for, in order.
    static QStringList searchPaths(const QString& helpFile);
    // The first of those that exists, or empty.
    static QString locate(const QString& helpFile);

    QWidget* window() const;

private:
    MessageBoxes& m_messages;
    QPointer<QWidget> m_window;
    QTextBrowser* m_browser = nullptr;
    QString m_loaded;
};

} // namespace nestwise
