// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpViewer.h"

#include "ContextHelp.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace nestwise {

HelpViewer::HelpViewer(MessageBoxes& messages) : m_messages(messages) {}

HelpViewer::~HelpViewer() {
    delete m_window.data();
}

QStringList HelpViewer::searchPaths(const QString& helpFile) {
    QStringList paths{QDir::current().absoluteFilePath(helpFile)};
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty())
        paths << QDir(appDir).absoluteFilePath(QStringLiteral("../share/nestwise/") + helpFile);
    paths << QStringLiteral(NESTWISE_INSTALLED_DATA_DIR "/") + helpFile
          << QStringLiteral(NESTWISE_BUILD_DATA_DIR "/") + helpFile;
    return paths;
}

QString HelpViewer::locate(const QString& helpFile) {
    for (const QString& p : searchPaths(helpFile))
        if (QFileInfo(p).isFile()) return QFileInfo(p).canonicalFilePath();
    return {};
}

QWidget* HelpViewer::window() const {
    return m_window.data();
}

void HelpViewer::show(const QString& helpFile, int command, int context) {
    const QString path = locate(helpFile);
    if (path.isEmpty()) {
        m_messages.message(nullptr,
                           QStringLiteral("The help file ") + helpFile +
                               QStringLiteral(" could not be found, so no help can be shown."));
        return;
    }
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::Window);
        m_window->setObjectName(QStringLiteral("frmHelp"));
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(QStringLiteral("Nestwise Help"));
        m_window->resize(560, 600);
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_browser = new QTextBrowser(m_window);
        m_browser->setObjectName(QStringLiteral("helpBrowser"));
        m_browser->setOpenLinks(true);
        layout->addWidget(m_browser);
        m_loaded.clear();
    }
    // The help file is HTML whatever its extension says.
    if (m_loaded != path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            m_browser->document()->setMetaInformation(QTextDocument::DocumentUrl,
                                                      QUrl::fromLocalFile(path).toString());
            m_browser->setHtml(QString::fromUtf8(file.readAll()));
            m_loaded = path;
        }
    }
    const QString anchor =
        command == kHelpContext && context > 0 ? QString::number(context) : QStringLiteral("index");
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_browser->scrollToAnchor(anchor);
}

} // namespace nestwise
