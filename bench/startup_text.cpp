// SPDX-License-Identifier: GPL-3.0-or-later
// The fair yardstick for start-up: a bare Qt Widgets window of the main screen's size that
// shows text in the fonts the main screen draws with (a menu bar and menu, a banner, framed
// groups, labels, boxes and a list, each in the program's font for it), so that it pays for
// the font configuration and the fonts' engines as the main screen does, and for nothing of
// the program's own. Quits at the first turn of the event loop.
#include "Layout.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char* argv[]) {
    using namespace nestwise::layout;
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->setFont(menuFont());
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->setFont(menuFont());
    file->addAction(QStringLiteral("&Open"));
    auto* central = new QWidget(&window);
    central->setFixedSize(636, 390);
    central->setFont(sansFont(12, true));
    window.setCentralWidget(central);

    auto* banner = new QLabel(QStringLiteral("$$$ Banner $$$"), central);
    banner->setFont(narrowSansFont(13.5, true));
    banner->setGeometry(192, 0, 249, 25);
    auto* hint = new QLabel(QStringLiteral("A line of hints above the frames."), central);
    hint->setFont(narrowSansFont(8.25, false));
    hint->setGeometry(16, 24, 617, 32);

    int top = 56;
    for (const char* title : {"Entries", "Results"}) {
        auto* frame = new QGroupBox(QString::fromLatin1(title), central);
        frame->setFont(narrowSansFont(9.75, true));
        frame->setGeometry(8, top, 625, 155);
        auto* label = new QLabel(QStringLiteral("A caption"), frame);
        label->setFont(narrowSansFont(8.25, true));
        label->setGeometry(8, 32, 120, 19);
        auto* box = new QLineEdit(QStringLiteral("1234.56"), frame);
        box->setFont(narrowSansFont(8.25, false));
        box->setGeometry(136, 32, 105, 19);
        auto* percent = new QLabel(QStringLiteral("%"), frame);
        percent->setFont(narrowSansFont(9.75, true));
        percent->move(248, 32);
        top += 176;
    }
    auto* list = new QComboBox(central);
    list->setFont(narrowSansFont(8.25, false));
    list->addItem(QStringLiteral("An item"));
    list->setGeometry(96, 88, 129, 21);

    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
