// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmReport.h"

#include "ContextHelp.h"
#include "FileErrors.h"
#include "FileNames.h"
#include "Layout.h"
#include "PlanState.h"
#include "ReportHelp.h"
#include "ReportOutput.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include <optional>

namespace nestwise {

namespace {

const QString kSaveTitle =
    QStringLiteral("Select folder and enter name for your report text file.");
const QString kAppendTitle =
    QStringLiteral("Select folder and file to append your report text file.");
const QString kTextFilter = QStringLiteral("Text files|*.txt");
const QString kNoFileName = QStringLiteral("No file name entered");

// Print dialog options: no choice of a selection or of page numbers.
constexpr int kPrintFlags = 12;

// The window's client area in twips. The list reaches 9495 twips from the left edge, so the
// window is as wide as that plus the list's left margin, and nothing of the list is cut off.
constexpr int kLeft = 45, kTop = 300, kWidth = 9615, kHeight = 6390;

struct ButtonPlace {
    const char* name;
    const char* caption;
    int left, top, width, height;
    int help;
};

constexpr ButtonPlace kButtons[] = {
    {"cmbPrint", "Print", 120, 0, 1335, 615, help::kPrint},
    {"cmbSave", "Save to text file", 1560, 0, 1455, 615, help::kSave},
    {"cmbAppend", "Append to existing file", 3120, 0, 1455, 615, help::kAppend},
    {"cmbWdrRpt", "Withdrawal Report", 4680, 0, 1455, 615, help::kWithdrawalReport},
    {"cmbSavRpt", "Savings Report", 6240, 0, 1455, 615, help::kSavingsReport},
};

// "MS Sans Serif" becomes the desktop's sans font, as on the main screen.
QFont buttonFont() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

// "Courier New" becomes its metric twin.
QFont listFont() {
    QFont f(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(8.25);
    return f;
}

// The caption broken into lines between words, each no wider than width; empty when a word
// alone is wider or more lines than fit in height are needed.
std::optional<QString> wrapCaption(const QString& caption, const QFont& font, int width,
                                   int height) {
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > width) return std::nullopt;
        if (!lines.isEmpty() &&
            metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    if (lines.size() * metrics.lineSpacing() > height) return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

// A button's caption wraps onto a second line where it is wider than the button, as the
// captions of these narrow buttons are; the font shrinks only if even that does not fit.
void setWrappedCaption(QPushButton* button, const QString& caption) {
    QFont font = button->font();
    const int width = button->width() - 8;
    const int height = button->height() - 6;
    std::optional<QString> text = wrapCaption(caption, font, width, height);
    while (!text && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        text = wrapCaption(caption, font, width, height);
    }
    button->setFont(font);
    button->setText(text.value_or(caption));
    button->setAccessibleName(caption);
}

} // namespace

frmReport::frmReport(PlanState& ps, Services& services, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), m_ps(ps), m_services(services) {
    setObjectName(QStringLiteral("frmReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    m_dialog = m_services.makeDialog(this);

    buildControls();
    setHelpContext(this, help::kWindow);
    enableContextHelp(this, *m_dialog);
}

frmReport::~frmReport() = default;

QString frmReport::caption() {
    return QStringLiteral("Savings and Withdrawal Reports");
}

void frmReport::buildControls() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, layout::grey());
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(layout::twips(kWidth), layout::twips(kHeight));
    move(layout::twips(kLeft), layout::twips(kTop));

    const QFont font = buttonFont();
    QWidget* previous = nullptr;
    for (const ButtonPlace& place : kButtons) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(place.name));
        b->setFont(font);
        b->setGeometry(layout::twipsRect(place.left, place.top, place.width, place.height));
        setWrappedCaption(b, QString::fromLatin1(place.caption));
        b->setAutoDefault(false);
        setHelpContext(b, place.help);
        if (previous) QWidget::setTabOrder(previous, b);
        previous = b;
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstReport"));
    m_list->setAccessibleName(QStringLiteral("Report"));
    m_list->setFont(listFont());
    m_list->setGeometry(layout::twipsRect(120, 720, 9375, 5520));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    listPalette.setColor(QPalette::Text, Qt::black);
    m_list->setPalette(listPalette);
    setHelpContext(m_list, help::kList);
    QWidget::setTabOrder(previous, m_list);

    connect(button(QStringLiteral("cmbPrint")), &QPushButton::clicked, this, &frmReport::print);
    connect(button(QStringLiteral("cmbSave")), &QPushButton::clicked, this,
            &frmReport::saveToTextFile);
    connect(button(QStringLiteral("cmbAppend")), &QPushButton::clicked, this,
            &frmReport::appendToExistingFile);
    connect(button(QStringLiteral("cmbWdrRpt")), &QPushButton::clicked, this,
            &frmReport::withdrawalReportRequested);
    connect(button(QStringLiteral("cmbSavRpt")), &QPushButton::clicked, this,
            &frmReport::savingsReportRequested);
    // The main screen's report keys switch reports here too.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
            &frmReport::savingsReportRequested);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this,
            &frmReport::withdrawalReportRequested);
    m_list->setFocus(Qt::OtherFocusReason);
}

QPushButton* frmReport::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void frmReport::setReport(const ReportLines& lines) {
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(reportItems(lines));
    m_list->setUpdatesEnabled(true);
    m_list->scrollToTop();
}

QStringList frmReport::items() const {
    QStringList out;
    out.reserve(m_list->count());
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

void frmReport::message(const QString& text) {
    m_services.messages.message(this, text);
}

void frmReport::print() {
    m_dialog->Flags = kPrintFlags;
    m_dialog->PrinterDefault = true;
    m_dialog->Copies = 1;
    if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    printReportLines(items(), m_services.printer);
}

void frmReport::saveToTextFile() {
    writeFile(false);
}

void frmReport::appendToExistingFile() {
    writeFile(true);
}

void frmReport::writeFile(bool append) {
    m_dialog->CancelError = true;
    m_dialog->DialogTitle = append ? kAppendTitle : kSaveTitle;
    m_dialog->Filter = kTextFilter;
    if (m_dialog->ShowSave() == DialogResult::Cancelled) return;
    if (m_dialog->FileName.isEmpty()) {
        message(kNoFileName);
        return;
    }
    const QString path = chosenFileName(m_dialog->FileName, QStringLiteral(".txt"));
    const QByteArray text = reportFileText(items());
    m_ps.Prompt.clear();
    // A new file replaces the old one only once it is completely written; an append leaves
    // what the file held untouched whatever happens.
    const std::optional<FileError> error =
        append ? appendToFile(path, text) : saveFileAtomically(path, text);
    if (!error) return;
    const QString report = errorReport(*error);
    m_ps.Prompt = report.toStdString();
    message(report);
}

} // namespace nestwise
