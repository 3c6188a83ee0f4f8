// SPDX-License-Identifier: GPL-3.0-or-later
// The services every window gets from the platform: its own common-dialog object (save, open,
// print and help requests), plain message boxes and questions, and the shared print surface.
// Windows receive them as one Services bundle through their constructors; the program passes
// the Qt adapters, tests pass scripted doubles.
#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class QPagedPaintDevice;
class QPicture;

namespace nestwise {

class PrintSurface;

// How a dialog ended. A cancel is a value the command checks, never an exception.
enum class DialogResult { Accepted, Cancelled };

// One window's common-dialog object. A setting keeps its value until the program writes it
// again, for as long as the window lives.
class CommonDialog {
public:
    virtual ~CommonDialog() = default;

    QString DialogTitle;
    QString Filter;           // "Description|*.ext", or several: "CSV|*.csv|Workbook|*.xlsx"
    int FilterIndex = 1;      // the filter offered first, then the one chosen (from 1)
    bool CancelError = false; // a cancel gives DialogResult::Cancelled; otherwise an empty name
    int Flags = 0;            // print dialog options: a sum of the PrintFlag bits (12, 8 or 9)
    int Copies = 1;
    bool PrinterDefault = false;
    QString HelpFile;
    int HelpCommand = 0;
    int HelpContext = 0;

    // The full path chosen by the last save or open dialog; empty after a cancel.
    QString FileName;

    virtual DialogResult ShowSave() = 0;
    virtual DialogResult ShowOpen() = 0;
    // The printer chosen becomes the printer the surface writes to.
    virtual DialogResult ShowPrinter(PrintSurface& surface) = 0;
    virtual void ShowHelp() = 0;
};

// The print dialog's option bits, as the Flags of a common-dialog object holds them.
namespace PrintFlag {
inline constexpr int kSelectionChosen = 1;
inline constexpr int kNoSelection = 4;
inline constexpr int kNoPageNumbers = 8;
} // namespace PrintFlag

// The print set-up of every print command: no choice of a selection or of page numbers, the
// default printer, one copy.
inline void preparePrintDialog(CommonDialog& dialog) {
    dialog.Flags = PrintFlag::kNoSelection | PrintFlag::kNoPageNumbers;
    dialog.PrinterDefault = true;
    dialog.Copies = 1;
}

enum class Answer { Yes, No, Cancel };

// Plain message boxes: the text and OK, or Yes/No/Cancel for a question. Texts keep their line
// feed + carriage return pairs; only the on-screen adapter shows each pair as one line break.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void message(QWidget* parent, const QString& text) = 0;
    virtual Answer question(QWidget* parent, const QString& text) = 0;
};

// The desktop's current printer, as the print commands see it. Every text uses the surface's
// default font, which is fixed-pitch, so a column is one character cell.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual void printLine(const QString& text) = 0;
    virtual void printAndStay(const QString& text) = 0;
    virtual void moveToColumn(int column) = 0; // column 1 is the left edge
    virtual void emptyLine() = 0;
    virtual void newPage() = 0;
    virtual void endDocument() = 0;
    virtual double pageWidth() const = 0; // printable size, in the unit of drawPicture
    virtual double pageHeight() const = 0;
    virtual void drawPicture(const QPicture& picture, const QRectF& target) = 0;
    // A device through which a rich-text document prints onto the current page.
    virtual QPagedPaintDevice* device() = 0;
};

// The program's one rule for message boxes, around the message boxes it is given: only one box
// is open at a time. A message asked for while a box is open is not shown on top of it, and a
// question asked then is answered Cancel. When a box closes and the desktop hands the
// activation to no window, the window the box belonged to takes it back, so that typing goes
// on after OK. Every window reaches the boxes through this guard, so the rule holds across the
// whole program, not window by window.
class OneMessageAtATime : public MessageBoxes {
public:
    explicit OneMessageAtATime(MessageBoxes& boxes) : m_boxes(boxes) {}

    void message(QWidget* parent, const QString& text) override;
    Answer question(QWidget* parent, const QString& text) override;

    // True while a box is open. A window runs no check of a box that the box's own opening
    // made it leave.
    bool isOpen() const { return m_open; }

private:
    void closed(QWidget* parent);

    MessageBoxes& m_boxes;
    bool m_open = false;
};

using DialogFactory = std::function<std::unique_ptr<CommonDialog>(QWidget* owner)>;

// What every window of the program is given. One bundle serves the whole program, so that
// its message-box rule is one.
struct Services {
    Services(MessageBoxes& boxes, PrintSurface& printer, DialogFactory makeDialog)
        : messages(boxes), printer(printer), makeDialog(std::move(makeDialog)) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    OneMessageAtATime messages;
    PrintSurface& printer;
    // Makes the common-dialog object a window owns.
    DialogFactory makeDialog;
};

} // namespace nestwise
