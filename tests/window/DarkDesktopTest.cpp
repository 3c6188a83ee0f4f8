// SPDX-License-Identifier: GPL-3.0-or-later
// Every window in the program's own colours (the help viewer and the message boxes too), whatever
// the desktop's colour scheme: a dark scheme sets the application's palette before any window is
// made, and still every control of every window resolves the same colours, and its check boxes and
// option buttons paint the same pixels, as under the toolkit's own light palette.
#include "HelpViewer.h"
#include "Layout.h"
#include "QtMessageBoxes.h"
#include "WindowTest.h"
#include "Windows.h"
#include "frmMain.h"

#include "Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>

using namespace nestwise;
using nestwise::test::WindowTest;

namespace {

// A dark desktop scheme, complete in every role, in colours the program never uses itself.
QPalette darkScheme() {
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (r != QPalette::NoRole)
                p.setColor(group, static_cast<QPalette::ColorRole>(r), QColor(40, 44, 52));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                          QPalette::ToolTipText, QPalette::HighlightedText, QPalette::BrightText})
            p.setColor(group, role, QColor(230, 232, 236));
        p.setColor(group, QPalette::Base, QColor(24, 26, 30));
        p.setColor(group, QPalette::Highlight, QColor(61, 174, 233));
    }
    return p;
}

} // namespace

class DarkDesktopTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installWindows(window); }
    void afterEach() override { QApplication::setPalette(m_desktop); }

    // Every colour that every widget of a window resolves, and how its check boxes and option
    // buttons paint, by the widget's place.
    using Looks = QMap<QString, QString>;
    static void record(QWidget* window, Looks& looks) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            w->ensurePolished(); // as it is before it paints
            const QString at = pathOf(w, window);
            const QPalette p = w->palette();
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                for (int r = 0; r < QPalette::NColorRoles; ++r)
                    if (r != QPalette::NoRole)
                        looks[QStringLiteral("%1 %2/%3").arg(at).arg(group).arg(r)] =
                            p.color(group, static_cast<QPalette::ColorRole>(r)).name();
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                looks[at + QStringLiteral(" pixels")] = pixelsOf(w);
            }
        }
    }

    // The main screen and every window over it, opened from the menus one at a time under
    // the given desktop palette.
    Looks everyWindowUnder(const QPalette& desktop) {
        QApplication::setPalette(desktop);
        startMain();
        enterFullyTaxedPlan();
        Looks looks;
        const std::pair<const char*, const char*> windows[] = {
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
            {"frmGraphSavYr", "mnuSavYearlyData"},
            {"frmGraphWdrCum", "mnuWdrCumData"},
            {"frmGraphWdrYr", "mnuWdrYrData"},
            {"frmGraphSavAndWdrCum", "mnuSavAndWdr"},
            {"frmGraphSavAndWdrYr", "mnuSavAndWdrYearlyData"},
        };
        for (const auto& [name, item] : windows) {
            trigger(item);
            QCoreApplication::processEvents();
            QPointer<QWidget> w =
                main->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
            if (!w) {
                looks[QString::fromLatin1(name)] = QStringLiteral("did not open");
                continue;
            }
            if (auto* show = w->findChild<QAbstractButton*>(QStringLiteral("cmbShowGraph")))
                show->click();
            record(w, looks);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        record(main.get(), looks);
        HelpViewer help(messages);
        help.show(QStringLiteral("Nestwise.Hlp"), 1, 260);
        if (help.window()) {
            record(help.window(), looks);
            help.window()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            looks[QStringLiteral("help")] = QStringLiteral("did not open");
        }
        QMessageBox box(main.get());
        setUpMessageBox(box, QStringLiteral("A message"), true);
        record(&box, looks);
        return looks;
    }

private Q_SLOTS:
    void everyWindowKeepsItsColoursOnADarkDesktop() {
        const Looks light = everyWindowUnder(m_desktop);
        const Looks dark = everyWindowUnder(darkScheme());
        QVERIFY(light.size() > 1000);
        QVERIFY2(!light.values().contains(QStringLiteral("did not open")),
                 qPrintable(light.keys(QStringLiteral("did not open")).join(' ')));
        QCOMPARE(dark.keys(), light.keys());
        QStringList changed;
        for (auto it = light.cbegin(); it != light.cend(); ++it)
            if (dark.value(it.key()) != it.value())
                changed << QStringLiteral("%1: %2 -> %3")
                               .arg(it.key(), it.value(), dark.value(it.key()));
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("%1 changed, first: %2")
                                                   .arg(changed.size())
                                                   .arg(changed.mid(0, 12).join('\n'))));

        // And those are the program's colours: black text on white boxes and on grey buttons.
        const QPalette program = layout::programPalette();
        const QPalette p = main->findChild<QWidget*>(QStringLiteral("comFreq"))->palette();
        for (auto role : {QPalette::Text, QPalette::Base, QPalette::Button, QPalette::ButtonText,
                          QPalette::Window, QPalette::WindowText})
            QCOMPARE(p.color(role), program.color(role));
    }

    // The palette leaves nothing to the desktop: every role of every group is the program's.
    void programPaletteIsComplete() {
        const QPalette p = layout::programPalette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int r = 0; r < QPalette::NColorRoles; ++r)
                if (r != QPalette::NoRole)
                    QVERIFY2(p.isBrushSet(group, static_cast<QPalette::ColorRole>(r)),
                             qPrintable(QStringLiteral("group %1 role %2").arg(group).arg(r)));
        QCOMPARE(p.color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(p.color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(p.color(QPalette::Text), QColor(0, 0, 0));
    }

private:
    const QPalette m_desktop = QApplication::palette();
};

QTEST_MAIN(DarkDesktopTest)
#include "DarkDesktopTest.moc"
