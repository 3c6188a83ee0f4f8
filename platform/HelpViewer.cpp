// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpViewer.h"

#include "ContextHelp.h"
#include "DataFiles.h"
#include "FileReading.h"
#include "Layout.h"
#include "Services.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace nestwise {

namespace {

// The largest help file, or file it links to, that is shown: many times the program's own help.
constexpr qint64 kMaxHelpBytes = qint64{16} << 20;

// Every local file the browser shows (the help file and whatever it links to) is taken in by
// the program's bounded reading, so that no file, however large or strange, can flood the
// memory or stop the window. Anything else is the browser's own affair.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile()) return QTextBrowser::loadResource(type, name);
        QByteArray bytes;
        if (readWholeFile(url.toLocalFile(), kMaxHelpBytes, bytes)) return {};
        return bytes;
    }
};

} // namespace

HelpViewer::HelpViewer(MessageBoxes& messages) : m_messages(messages) {}

HelpViewer::~HelpViewer() {
    delete m_window.data();
}

QString HelpViewer::locate(const QString& helpFile) {
    for (const QString& p : dataFilePaths(helpFile))
        if (QFileInfo(p).isFile()) return QFileInfo(p).canonicalFilePath();
    return {};
}

QWidget* HelpViewer::window() const {
    return m_window.data();
}

void HelpViewer::build() {
    m_window = new QWidget(m_owner, m_owner ? Qt::Dialog : Qt::Window);
    m_window->setObjectName(QStringLiteral("frmHelp"));
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->setWindowTitle(QStringLiteral("Nestwise Help"));
    m_window->setPalette(layout::windowPalette());
    m_window->resize(560, 600);

    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, m_window);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    QPushButton* contents = button("cmbContents", QStringLiteral("&Contents"));
    QPushButton* back = button("cmbBack", QStringLiteral("&Back"));
    QPushButton* forward = button("cmbForward", QStringLiteral("&Forward"));
    bar->addSpacing(12);
    auto* findLabel = new QLabel(QStringLiteral("F&ind:"), m_window);
    bar->addWidget(findLabel);
    m_findText = new QLineEdit(m_window);
    m_findText->setObjectName(QStringLiteral("txtFind"));
    m_findText->setAccessibleName(QStringLiteral("Find in help"));
    findLabel->setBuddy(m_findText);
    bar->addWidget(m_findText, 1);
    QPushButton* findNext = button("cmbFindNext", QStringLiteral("Find &Next"));
    m_findResult = new QLabel(m_window);
    m_findResult->setObjectName(QStringLiteral("lblFindResult"));
    bar->addWidget(m_findResult);
    layout->addLayout(bar);

    m_browser = new HelpBrowser(m_window);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Help text"));
    m_browser->setOpenLinks(true);
    layout->addWidget(m_browser);

    back->setEnabled(false);
    forward->setEnabled(false);
    QObject::connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    QObject::connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    QObject::connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    QObject::connect(contents, &QPushButton::clicked, m_browser, [this] {
        QUrl url = m_browser->source();
        url.setFragment(QStringLiteral("index"));
        m_browser->setSource(url, QTextDocument::HtmlResource);
    });
    auto findTyped = [this] {
        const bool found = find(m_findText->text());
        m_findResult->setText(found || m_findText->text().isEmpty() ? QString()
                                                                    : QStringLiteral("Not found"));
    };
    QObject::connect(m_findText, &QLineEdit::returnPressed, m_window, findTyped);
    QObject::connect(findNext, &QPushButton::clicked, m_window, findTyped);
    auto* findKey = new QShortcut(QKeySequence::Find, m_window);
    QObject::connect(findKey, &QShortcut::activated, m_findText, [this] {
        m_findText->setFocus(Qt::ShortcutFocusReason);
        m_findText->selectAll();
    });
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
    QObject::connect(closeKey, &QShortcut::activated, m_window, &QWidget::close);
}

bool HelpViewer::find(const QString& text) {
    if (!m_browser || text.isEmpty()) return false;
    // A new search starts at the text in view, as a person reading a topic expects.
    if (!m_browser->textCursor().hasSelection())
        m_browser->setTextCursor(m_browser->cursorForPosition(QPoint(0, 0)));
    if (m_browser->find(text)) return true;
    // Nothing below the cursor: go round to the top once.
    QTextCursor top = m_browser->textCursor();
    top.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(top);
    return m_browser->find(text);
}

void HelpViewer::show(const QString& helpFile, int command, int context) {
    const QString path = locate(helpFile);
    if (path.isEmpty()) {
        m_messages.message(nullptr,
                           QStringLiteral("The help file ") + helpFile +
                               QStringLiteral(" could not be found, so no help can be shown."));
        return;
    }
    // Read once before the window shows, so that a file that cannot be shown says why
    // instead of leaving an empty window.
    QByteArray bytes;
    if (const auto error = readWholeFile(path, kMaxHelpBytes, bytes)) {
        m_messages.message(nullptr, QStringLiteral("The help file ") + helpFile +
                                        QStringLiteral(" could not be read, so no help can be "
                                                       "shown.\n\r") +
                                        errorReport(*error));
        return;
    }
    if (!m_window) build();
    // Every topic shown is a step of the history, so Back returns to the topic before. The
    // help file is HTML whatever its extension says.
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(command == kHelpContext && context > 0 ? QString::number(context)
                                                           : QStringLiteral("index"));
    // Shown first: a topic can only be scrolled to once the page is laid out in its window.
    m_window->show();
    if (m_window->isMinimized()) m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    m_browser->setSource(url, QTextDocument::HtmlResource);
    m_browser->scrollToAnchor(url.fragment());
}

} // namespace nestwise
