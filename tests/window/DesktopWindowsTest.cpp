// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program as a desktop treats it: the secondary windows are modeless
// windows owned by the main screen, so the window manager keeps them above it and minimises
// them with it. On the offscreen platform the window flags are checked; on X11 with a window
// manager (tests/window/on-x11 runs this program so) what the window manager is told is read
// back with xprop, and what it did (the active window, the stacking) from its root window
// properties over the program's own X connection, which costs a round trip instead of a process.
#include "WindowTest.h"
#include "Windows.h"
#include "frmMain.h"

#include "Messages.h"
#include "VarianceSchedule.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(NESTWISE_HAVE_XCB)
#include <xcb/xcb.h>
#endif

using namespace nestwise;
using nestwise::test::WindowTest;

class DesktopWindowsTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installWindows(window); }

    // Opens the window of a row from its menu item and returns it, or nullptr.
    QWidget* openWindow(const QString& name, const QString& menuItem) {
        if (name == QLatin1String("frmTax")) choose(Combo::comType, qs(kFullyTaxed));
        if (name == QLatin1String("frmReport") || name == QLatin1String("frmExplanations") ||
            name == QLatin1String("frmWhatIf") || name == QLatin1String("frmChance") ||
            name.startsWith(QLatin1String("frmGraph"))) {
            set(Box::txtBal, QStringLiteral("10000"));
            set(Box::txtDep, QStringLiteral("200"));
            set(Box::txtYrs, QStringLiteral("20"));
            set(Box::txtRYrs, QStringLiteral("25"));
        }
        main->action(menuItem)->trigger();
        QCoreApplication::processEvents();
        return main->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }

    static void secondaryWindows() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("menuItem");
        QTest::newRow("deposit variance") << "frmDep"
                                          << "VarDeps";
        QTest::newRow("deposit increase variance") << "frmYDI"
                                                   << "VarYDIs";
        QTest::newRow("interest variance") << "frmInt"
                                           << "VarInts";
        QTest::newRow("tax variance") << "frmTax"
                                      << "VarTaxes";
        QTest::newRow("reports") << "frmReport"
                                 << "mnuSavingsReport";
        QTest::newRow("current budget") << "frmPreRetireBudget"
                                        << "PreRetirementBudget";
        QTest::newRow("retirement budget") << "frmRetireBudget"
                                           << "RetirementBudget";
        QTest::newRow("what if") << "frmWhatIf"
                                 << "mnuWhatIf";
    }

private Q_SLOTS:
    // A dialog-like window that blocks nothing: the type the window system marks as owned.
    void secondaryWindowsAreOwnedAndModeless_data() { secondaryWindows(); }
    void secondaryWindowsAreOwnedAndModeless() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QWidget* w = openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), main.get());
        QCOMPARE(w->windowType(), Qt::Dialog);
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QVERIFY(w->isVisible());
        // The main screen still takes input while the window is open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A layout in fixed places has a fixed size: the window cannot be resized into an empty
    // grey field, and the window manager offers no resizing.
    void windowsHaveFixedSizes_data() {
        secondaryWindows();
        QTest::newRow("main screen") << "frmMain" << QString();
    }
    void windowsHaveFixedSizes() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QWidget* w = menuItem.isEmpty() ? main.get() : openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QCoreApplication::processEvents();
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->size(), w->minimumSize());
        // Nothing of the layout is cut off by the size.
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isVisible()) continue;
            QVERIFY2(w->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }

    // Escape closes a secondary window through its own close path.
    void escapeClosesTheWindow_data() { secondaryWindows(); }
    void escapeClosesTheWindow() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QPointer<QWidget> w = openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QVERIFY(QTest::qWaitFor([&w] { return QApplication::activeWindow() == w; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // The close box's check holds for Escape too: a form whose list holds steps stays open.
    void escapeKeepsAFormWithSteps() {
        ps.IntVarList[1] = "             11  5";
        set(Box::txtInt, QStringLiteral("Varied"));
        QPointer<QWidget> w = openWindow(QStringLiteral("frmInt"), QStringLiteral("VarInts"));
        QVERIFY(w);
        QVERIFY(QTest::qWaitFor([&w] { return QApplication::activeWindow() == w; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w && w->isVisible());
        QCOMPARE(messages.texts(), QStringList{qs(varmsg::kExitByButtons)});
    }

    // Tab, from where the window puts the focus, reaches every button of the window.
    void tabReachesEveryButton_data() {
        secondaryWindows();
        QTest::newRow("explanations") << "frmExplanations"
                                      << "SavingsResults";
        QTest::newRow("graph") << "frmGraphSavCum"
                               << "mnuSavCumData";
    }
    void tabReachesEveryButton() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QWidget* w = openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QVERIFY(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
        QSet<QWidget*> reached;
        const QList<QWidget*> all = w->findChildren<QWidget*>();
        for (qsizetype k = 0; k < 2 * all.size() && QApplication::focusWidget(); ++k) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        QVERIFY(messages.shown().isEmpty());
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // Tab enters a group of option buttons once; the arrows move within it.
            if (qobject_cast<QRadioButton*>(b) && b->autoExclusive()) {
                const auto group =
                    b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
                if (std::any_of(group.begin(), group.end(),
                                [&](QRadioButton* r) { return reached.contains(r); }))
                    continue;
            }
            if (b->isVisibleTo(w) && b->isEnabled())
                QVERIFY2(reached.contains(b), qPrintable(window + '/' + b->objectName()));
        }
    }

    // Every caption of every window is readable: labels, frames, buttons, check and option
    // boxes and list items are nowhere smaller than 7.5 points.
    void captionsAreReadable_data() {
        secondaryWindows();
        QTest::newRow("main screen") << "frmMain" << QString();
        QTest::newRow("explanations") << "frmExplanations"
                                      << "SavingsResults";
        for (const char* graph : {"frmGraphSavCum", "frmGraphSavYr", "frmGraphWdrCum",
                                  "frmGraphWdrYr", "frmGraphSavAndWdrCum", "frmGraphSavAndWdrYr"})
            QTest::newRow(graph) << graph << QString();
    }
    void captionsAreReadable() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        static const QHash<QString, QString> graphItems{
            {QStringLiteral("frmGraphSavCum"), QStringLiteral("mnuSavCumData")},
            {QStringLiteral("frmGraphSavYr"), QStringLiteral("mnuSavYearlyData")},
            {QStringLiteral("frmGraphWdrCum"), QStringLiteral("mnuWdrCumData")},
            {QStringLiteral("frmGraphWdrYr"), QStringLiteral("mnuWdrYrData")},
            {QStringLiteral("frmGraphSavAndWdrCum"), QStringLiteral("mnuSavAndWdr")},
            {QStringLiteral("frmGraphSavAndWdrYr"), QStringLiteral("mnuSavAndWdrYearlyData")}};
        if (graphItems.contains(window)) menuItem = graphItems.value(window);
        QWidget* w = window == QLatin1String("frmMain") ? main.get() : openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QStringList small;
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (child->window() != w || !child->isVisibleTo(w)) continue;
            if (!qobject_cast<QLabel*>(child) && !qobject_cast<QAbstractButton*>(child) &&
                !qobject_cast<QGroupBox*>(child) && !qobject_cast<QComboBox*>(child))
                continue;
            if (child->font().pointSizeF() < 7.5)
                small << QStringLiteral("%1 %2 pt")
                             .arg(child->objectName())
                             .arg(child->font().pointSizeF());
        }
        QVERIFY2(small.isEmpty(), qPrintable(small.join(QStringLiteral(", "))));
    }

    // The windows that answer for the main screen's plan open beside it, where its results
    // stay in view, when the screen has room for both. (tests/window/on-x11 runs this on a
    // screen wide enough too.)
    void openClearOfTheResults_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("menuItem");
        QTest::newRow("what if") << "frmWhatIf"
                                 << "mnuWhatIf";
        QTest::newRow("chance of lasting") << "frmChance"
                                           << "mnuChance";
    }
    void openClearOfTheResults() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QWidget* w = openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QRect results;
        for (Box b : kResultBoxes) {
            const QLineEdit* result = box(b);
            results |= QRect(result->mapToGlobal(QPoint(0, 0)), result->size());
        }
        const QRect room = main->QWidget::screen()->availableGeometry();
        const QRect mainFrame = main->frameGeometry();
        const QSize size = w->frameGeometry().size();
        const bool side =
            room.width() - mainFrame.width() >= size.width() && room.height() >= size.height();
        const bool stacked =
            room.height() - mainFrame.height() >= size.height() && room.width() >= size.width();
        if (!side && !stacked)
            QSKIP(qPrintable(QStringLiteral("no room for %1x%2 beside the main screen on %3x%4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(room.width())
                                 .arg(room.height())));
        QTRY_VERIFY2(!w->frameGeometry().intersects(results),
                     qPrintable(QStringLiteral("%1 at %2,%3 over the results")
                                    .arg(window)
                                    .arg(w->frameGeometry().x())
                                    .arg(w->frameGeometry().y())));
        QVERIFY(room.contains(w->frameGeometry()));
    }

    // What the window manager knows: each window is transient for the main screen.
    void windowManagerKnowsTheOwner_data() { secondaryWindows(); }
    void windowManagerKnowsTheOwner() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server with a window manager (tests/window/on-x11)");
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QWidget* w = openWindow(window, menuItem);
        QVERIFY2(w, qPrintable(window));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(xprop(w, "WM_TRANSIENT_FOR"), transientFor(main.get()));
    }

    // A budget's Apply brings the main screen with its new results to the front, with the
    // sheet open behind it. Once the person comes back to the sheet it is owned again.
    void applyShowsTheMainScreenInFront_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("menuItem");
        QTest::newRow("current budget") << "frmPreRetireBudget"
                                        << "PreRetirementBudget";
        QTest::newRow("retirement budget") << "frmRetireBudget"
                                           << "RetirementBudget";
    }
    void applyShowsTheMainScreenInFront() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server with a window manager (tests/window/on-x11)");
#if !defined(NESTWISE_HAVE_XCB)
        QSKIP("reads the window manager's state through xcb, which this build lacks");
#endif
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        QWidget* sheet = openWindow(window, menuItem);
        QVERIFY2(sheet, qPrintable(window));
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // The person works in the sheet: it has settled as the active window, so no activation
        // still under way from its opening can cross what Apply does.
        QVERIFY(settlesActive(sheet));
        QCOMPARE(topOf(sheet, main.get()), sheet);

        auto* apply = sheet->findChild<QAbstractButton*>(QStringLiteral("Command2"));
        QVERIFY(apply);
        apply->click();
        QVERIFY(settlesActive(main.get()));
        QVERIFY(QTest::qWaitFor([&] { return topOf(sheet, main.get()) == main.get(); }));
        QVERIFY(sheet->isVisible());
        QCOMPARE(xprop(sheet, "WM_TRANSIENT_FOR"), QStringLiteral("WM_TRANSIENT_FOR:  not found."));

        // Back to the sheet: owned again, so a click on the main screen leaves it in front.
        sheet->activateWindow();
        QVERIFY(settlesActive(sheet));
        QCOMPARE(xprop(sheet, "WM_TRANSIENT_FOR"), transientFor(main.get()));
        QVERIFY(xprop(sheet, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_DIALOG"));
        main->activateWindow();
        QVERIFY(settlesActive(main.get()));
        QVERIFY(QTest::qWaitFor([&] { return topOf(sheet, main.get()) == sheet; }));
    }

private:
    static QString xprop(const QStringList& arguments) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), arguments);
        if (!xprop.waitForFinished(10000)) return QString();
        return QString::fromLatin1(xprop.readAllStandardOutput()).trimmed();
    }
    static QString xprop(QWidget* w, const char* property) {
        return xprop(
            {QStringLiteral("-id"), QString::number(w->winId()), QString::fromLatin1(property)});
    }
    static QString transientFor(QWidget* owner) {
        return QStringLiteral("WM_TRANSIENT_FOR(WINDOW): window id # 0x%1")
            .arg(QString::number(owner->winId(), 16));
    }
    // A window list the window manager keeps on the root window, bottom to top; empty where
    // there is none (or no X connection).
    static std::vector<WId> rootWindows(const char* property) {
        std::vector<WId> windows;
#if defined(NESTWISE_HAVE_XCB)
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return windows;
        xcb_intern_atom_reply_t* name = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(property)), property),
            nullptr);
        const xcb_atom_t atom = name ? name->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(name);
        if (atom == XCB_ATOM_NONE) return windows;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            const int count = xcb_get_property_value_length(reply) / 4;
            windows.assign(values, values + count);
        }
        std::free(reply);
#else
        Q_UNUSED(property);
#endif
        return windows;
    }
    // The window the window manager has made active.
    static WId activeOnX() {
        const std::vector<WId> active = rootWindows("_NET_ACTIVE_WINDOW");
        return active.empty() ? 0 : active.front();
    }
    // Waits until w is the active window for the window manager and for Qt alike, and has
    // stayed so for a moment.
    static bool settlesActive(QWidget* w) {
        QElapsedTimer still;
        still.start();
        return QTest::qWaitFor(
            [&] {
                if (activeOnX() != w->winId() || QApplication::activeWindow() != w) still.restart();
                return still.elapsed() >= 300;
            },
            10000);
    }
    // Of two windows, the one the window manager stacks higher, or nullptr.
    static QWidget* topOf(QWidget* a, QWidget* b) {
        const std::vector<WId> stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
        const auto at = [&](QWidget* w) {
            const auto found = std::find(stacking.begin(), stacking.end(), w->winId());
            return found == stacking.end() ? -1 : found - stacking.begin();
        };
        if (at(a) < 0 || at(b) < 0) return nullptr;
        return at(a) > at(b) ? a : b;
    }
};

QTEST_MAIN(DesktopWindowsTest)
#include "DesktopWindowsTest.moc"
