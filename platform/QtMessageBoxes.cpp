// SPDX-License-Identifier: GPL-3.0-or-later
// QMessageBox behind the program's messages and questions.
#include "QtMessageBoxes.h"

#include "Layout.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace nestwise {

QString screenText(const QString& storedText) {
    QString text = storedText;
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return text;
}

void setUpMessageBox(QMessageBox& box, const QString& storedText, bool question) {
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setIcon(QMessageBox::NoIcon);
    // A message box is a window of its own, and takes no colours from the window it is over.
    box.setPalette(layout::windowPalette());
    // Messages quote what the user typed; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(screenText(storedText));
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
}

void QtMessageBoxes::message(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    setUpMessageBox(box, text, false);
    box.exec();
}

Answer QtMessageBoxes::question(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    setUpMessageBox(box, text, true);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace nestwise
