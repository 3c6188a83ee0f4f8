// SPDX-License-Identifier: GPL-3.0-or-later
// The windows keep their layout whatever the desktop's font: a larger general font (as a
// desktop's settings tool sets it, before any window is made) changes neither the place, the
// size nor the font of any control of the windows laid out in twips, nor the main screen's menu
// bar, whose menus all stay in view, nor any chart's picture. What if's table shows all its rows
// and columns in its fixed room, and the chance window's table (laid out to its content) keeps
// years in view.
#include "Layout.h"
#include "WindowTest.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsView>
#include <QHeaderView>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace nestwise;
using nestwise::test::WindowTest;

namespace {

// What a desktop's settings tool gives by default: a 12-point general font, wider and taller
// than the layout's 8-point captions.
QFont largeDesktopFont() {
    return QFont(QStringLiteral("DejaVu Sans"), 12);
}

// The windows laid out in twips, by name and the menu item that opens them.
constexpr std::pair<const char*, const char*> kTwipsWindows[] = {
    {"frmDep", "VarDeps"},
    {"frmYDI", "VarYDIs"},
    {"frmInt", "VarInts"},
    {"frmTax", "VarTaxes"},
    {"frmReport", "mnuSavingsReport"},
    {"frmExplanations", "SavingsResults"},
    {"frmPreRetireBudget", "PreRetirementBudget"},
    {"frmRetireBudget", "RetirementBudget"},
    {"frmWhatIf", "mnuWhatIf"},
    {"frmGraphSavCum", "mnuSavCumData"},
    {"frmGraphSavAndWdrYr", "mnuSavAndWdrYearlyData"},
};

} // namespace

class DesktopFontTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installWindows(window); }
    void afterEach() override { QApplication::setFont(m_desktop); }

    void startWorkedPlan() {
        startMain();
        enterFullyTaxedPlan();
    }

    QWidget* open(const char* name, const char* item) {
        trigger(item);
        QCoreApplication::processEvents();
        return main->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    static void close(QWidget* w) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Where every control of a window is, how large, and in which font.
    using Layout = QMap<QString, QString>;
    static void record(QWidget* window, Layout& layout) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (!w->isVisibleTo(window) || w->isWindow()) continue;
            w->ensurePolished();
            const QRect g = w->geometry();
            // A chart sets a font on each of its texts, so its view's own font is never used:
            // what must stay is the picture.
            QString look = w->font().toString();
            if (qobject_cast<QGraphicsView*>(w)) {
                look = pixelsOf(w);
            } else if (qobject_cast<QGraphicsView*>(w->parentWidget())) {
                continue; // the view's viewport
            }
            layout[pathOf(w, window)] = QStringLiteral("%1,%2 %3x%4 %5")
                                            .arg(g.x())
                                            .arg(g.y())
                                            .arg(g.width())
                                            .arg(g.height())
                                            .arg(look);
        }
    }

    // The main screen with its menu bar and every window laid out in twips, under the given
    // desktop font.
    Layout everyWindowUnder(const QFont& desktop) {
        QApplication::setFont(desktop);
        startWorkedPlan();
        Layout layout;
        for (const auto& [name, item] : kTwipsWindows) {
            QPointer<QWidget> w = open(name, item);
            if (!w) {
                layout[QString::fromLatin1(name)] = QStringLiteral("did not open");
                continue;
            }
            if (auto* show = w->findChild<QAbstractButton*>(QStringLiteral("cmbShowGraph")))
                show->click();
            Layout own;
            record(w, own);
            for (auto it = own.cbegin(); it != own.cend(); ++it)
                layout[QString::fromLatin1(name) + QLatin1Char('/') + it.key()] = it.value();
            close(w);
        }
        record(main.get(), layout);
        return layout;
    }

private Q_SLOTS:
    void everyWindowKeepsItsLayoutUnderALargerDesktopFont() {
        const Layout usual = everyWindowUnder(m_desktop);
        const Layout large = everyWindowUnder(largeDesktopFont());
        QVERIFY(usual.size() > 100);
        QVERIFY2(!usual.values().contains(QStringLiteral("did not open")),
                 qPrintable(usual.keys(QStringLiteral("did not open")).join(' ')));
        // A control shown under one font and not the other (a scroll bar, say) counts too.
        QStringList changed;
        Layout both = usual;
        both.insert(large);
        const QString absent = QStringLiteral("absent");
        for (auto it = both.cbegin(); it != both.cend(); ++it)
            if (usual.value(it.key(), absent) != large.value(it.key(), absent))
                changed << QStringLiteral("%1: %2 -> %3")
                               .arg(it.key(), usual.value(it.key(), absent),
                                    large.value(it.key(), absent));
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("%1 changed, first: %2")
                                                   .arg(changed.size())
                                                   .arg(changed.mid(0, 12).join('\n'))));
    }

    // Every menu of the bar stands on it, none behind the overflow button.
    void everyMenuStaysOnTheMenuBar() {
        QApplication::setFont(largeDesktopFont());
        startMain();
        QMenuBar* bar = main->menuBar();
        const QList<QAction*> menus = bar->actions();
        QCOMPARE(menus.size(), 8);
        for (QAction* menu : menus) {
            const QRect at = bar->actionGeometry(menu);
            QVERIFY2(at.isValid() && bar->rect().contains(at), qPrintable(menu->objectName()));
        }
        const auto* overflow =
            bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(!overflow || !overflow->isVisible());
    }

    // What if's rows and columns all fit its fixed room: no scroll bar, the last row whole.
    void whatIfShowsItsWholeTable() {
        QApplication::setFont(largeDesktopFont());
        startWorkedPlan();
        QPointer<QWidget> w = open("frmWhatIf", "mnuWhatIf");
        QVERIFY(w);
        auto* table = w->findChild<QTableWidget*>(QStringLiteral("tblWhatIf"));
        QVERIFY(table->rowCount() >= 20);
        const QRect last = table->visualRect(
            table->model()->index(table->rowCount() - 1, table->columnCount() - 1));
        QVERIFY2(table->viewport()->rect().contains(last),
                 qPrintable(QStringLiteral("last cell %1,%2 %3x%4 in a view of %5x%6")
                                .arg(last.x())
                                .arg(last.y())
                                .arg(last.width())
                                .arg(last.height())
                                .arg(table->viewport()->width())
                                .arg(table->viewport()->height())));
        QCOMPARE(table->verticalScrollBar()->maximum(), 0);
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        close(w);
    }

    // The chance window's table keeps at least five years in view, whatever the font.
    void chanceTableKeepsYearsInView() {
        QApplication::setFont(largeDesktopFont());
        startWorkedPlan();
        QPointer<QWidget> w = open("frmChance", "mnuChance");
        QVERIFY(w);
        w->show();
        // The table is a page of the window's tabs: it is measured once it is in view, as a
        // person sees it after choosing "Balance table" (a page out of view keeps no layout).
        auto* table = w->findChild<QTableWidget*>(QStringLiteral("tblPercentiles"));
        w->findChild<QTabWidget*>(QStringLiteral("tabResults"))->setCurrentWidget(table);
        QCoreApplication::processEvents();
        const int row = table->verticalHeader()->defaultSectionSize();
        QVERIFY2(table->viewport()->height() >= 5 * row,
                 qPrintable(QStringLiteral("%1 px for rows of %2 px")
                                .arg(table->viewport()->height())
                                .arg(row)));
        close(w);
    }

private:
    const QFont m_desktop = QApplication::font();
};

QTEST_MAIN(DesktopFontTest)
#include "DesktopFontTest.moc"
