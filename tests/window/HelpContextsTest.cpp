// SPDX-License-Identifier: GPL-3.0-or-later
// F1 help across every window of the program: each widget and menu item that carries a help
// context has its topic in the help file, exactly once, and the topic's heading names it. The
// table walks the controls of each window as built, so a new control with a context but no
// topic fails here without anyone listing its number.
#include "ContextHelp.h"
#include "GraphWindows.h"
#include "MainCommands.h"
#include "VarianceForm.h"
#include "VarianceForms.h"
#include "WindowTest.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace nestwise;
using nestwise::test::WindowTest;

namespace {

// The help fragments the help file is assembled from, one text.
QString helpText() {
    QString all;
    const QDir dir(QStringLiteral(NESTWISE_HELP_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
    }
    return all;
}

// The words of a caption a heading can share with it: letters only, three or more of them.
QSet<QString> words(QString text) {
    text.remove(QLatin1Char('&'));
    QSet<QString> out;
    for (const QString& w :
         text.toLower().split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts))
        if (w.size() >= 3) out.insert(w);
    return out;
}

// What a person reads as the control's name.
QString nameOf(const QObject* object) {
    if (const auto* action = qobject_cast<const QAction*>(object)) return action->text();
    const auto* widget = static_cast<const QWidget*>(object);
    if (widget->isWindow()) return widget->windowTitle();
    return widget->accessibleName();
}

} // namespace

class HelpContextsTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installWindows(window); }

    // Opens the window of a row and returns it, or nullptr.
    QWidget* openWindow(const QString& name, const char* menuItem) {
        if (!menuItem) return main.get();
        if (name == QLatin1String("frmTax")) choose(Combo::comType, qs(kFullyTaxed));
        // The windows that show results open on a plan that computes.
        if (name == QLatin1String("frmReport") || name == QLatin1String("frmWhatIf") ||
            name == QLatin1String("frmChance") || name == QLatin1String("frmExplanations") ||
            name.startsWith(QLatin1String("frmGraph"))) {
            set(Box::txtBal, QStringLiteral("10000"));
            set(Box::txtYrs, QStringLiteral("20"));
            set(Box::txtRYrs, QStringLiteral("25"));
        }
        trigger(menuItem);
        QCoreApplication::processEvents();
        return main->findChild<QWidget*>(name);
    }

private Q_SLOTS:
    void everyContextHasItsTopic_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("menuItem");
        QTest::newRow("main screen") << "frmMain" << QString();
        QTest::newRow("deposit variance") << "frmDep"
                                          << "VarDeps";
        QTest::newRow("deposit increase variance") << "frmYDI"
                                                   << "VarYDIs";
        QTest::newRow("interest variance") << "frmInt"
                                           << "VarInts";
        QTest::newRow("tax variance") << "frmTax"
                                      << "VarTaxes";
        QTest::newRow("reports") << "frmReport"
                                 << "mnuWithdrawalReport";
        QTest::newRow("what if") << "frmWhatIf"
                                 << "mnuWhatIf";
        QTest::newRow("chance of lasting") << "frmChance"
                                           << "mnuChance";
        QTest::newRow("current budget") << "frmPreRetireBudget"
                                        << "PreRetirementBudget";
        QTest::newRow("retirement budget") << "frmRetireBudget"
                                           << "RetirementBudget";
        QTest::newRow("explanation") << "frmExplanations"
                                     << "SavingsResults";
        for (std::size_t i = 0; i < kGraphWindows.size(); ++i) {
            const GraphWindowTable& table = graphWindowTable(kGraphWindows[i]);
            QTest::newRow(table.name.data())
                << QString::fromUtf8(table.name) << QString::fromLatin1(kGraphsMenu[i].name);
        }
    }
    void everyContextHasItsTopic() {
        QFETCH(QString, window);
        QFETCH(QString, menuItem);
        const QByteArray item = menuItem.toLatin1();
        QWidget* shown = openWindow(window, menuItem.isEmpty() ? nullptr : item.constData());
        QVERIFY2(shown, qPrintable(window));

        QList<QObject*> carriers;
        if (shown->property("nestwiseHelpContext").isValid()) carriers << shown;
        for (QObject* child : shown->findChildren<QObject*>()) {
            // A variance form or a worksheet is the main window's child; its controls are
            // walked in its own row.
            const auto* w = qobject_cast<QWidget*>(child);
            if (w && w->window() != shown) continue;
            if (!w && !qobject_cast<QAction*>(child)) continue;
            if (child->property("nestwiseHelpContext").isValid()) carriers << child;
        }
        QVERIFY(carriers.size() > 1);

        const QString help = helpText();
        QHash<int, int> sharing;
        for (const QObject* carrier : carriers)
            ++sharing[helpContextOf(carrier)];
        QSet<int> seen;
        for (const QObject* carrier : carriers) {
            const int context = helpContextOf(carrier);
            const QString where = window + QLatin1Char('/') + carrier->objectName();
            QVERIFY2(context > 0, qPrintable(where));
            seen.insert(context);
            const QString anchor = QStringLiteral("<a name=\"%1\"></a>").arg(context);
            QVERIFY2(help.count(anchor) == 1, qPrintable(where + QStringLiteral(": ") + anchor));
            // The topic's heading: the anchor stands inside it or just before it.
            const qsizetype after = help.indexOf(anchor) + anchor.size();
            QString heading = help.mid(after).section(QLatin1Char('<'), 0, 0).trimmed();
            if (heading.isEmpty()) {
                const qsizetype start =
                    help.indexOf(QLatin1Char('>'), help.indexOf(QStringLiteral("<h"), after));
                heading = help.mid(start + 1).section(QLatin1Char('<'), 0, 0);
            }
            // A control that shares its window's topic is told of under the window's heading;
            // a row of buttons with one topic between them (the graphs' strip to the other
            // graphs) under a heading for the row, which names none of them.
            const bool windowTopic = context == helpContextOf(shown);
            if (!windowTopic && sharing.value(context) > 2) continue;
            const QObject* named = windowTopic ? shown : carrier;
            const QString name = nameOf(named);
            QVERIFY2(!name.isEmpty(), qPrintable(where));
            QVERIFY2(
                words(heading).intersects(words(name)),
                qPrintable(where + QStringLiteral(": ") + heading + QStringLiteral(" / ") + name));
        }
        QVERIFY(messages.shown().isEmpty());

        // F1 reaches the help viewer with the topic of the control that has the focus: the
        // window's own, or else its first control's.
        QWidget* target = shown;
        if (helpContextOf(shown) <= 0)
            for (QObject* carrier : carriers)
                if (auto* w = qobject_cast<QWidget*>(carrier);
                    w && w->focusPolicy() != Qt::NoFocus) {
                    target = w;
                    break;
                }
        dialogs.clear();
        pressF1On(shown, target);
        QCOMPARE(dialogs.helpRequests().size(), 1);
        QCOMPARE(dialogs.helpRequests().first(),
                 (test::HelpRequest{kHelpFile, kHelpContext, helpContextOf(target)}));
    }
};

QTEST_MAIN(HelpContextsTest)
#include "HelpContextsTest.moc"
