// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's menus: the items with their keys, help contexts and commands.
#include "frmMain.h"

#include "ContextHelp.h"
#include "EngineText.h"
#include "FileCommands.h"
#include "HelpContexts.h"
#include "Layout.h"
#include "LedgerExport.h"
#include "MainCommands.h"
#include "MainPrintout.h"
#include "Messages.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace nestwise {

namespace {

// An event filter that sits on the menu bar and dresses each QMenu that becomes the bar's child.
// It keeps no state of its own: the widget attributes on the menu tell whether a palette or font
// has been set already. The bar is its parent and deletes it.
class MenuLooks : public QObject {
public:
    using QObject::QObject;

protected:
    // Acts on ChildPolished and not on ChildAdded, because a child is reported as added while its
    // constructor may still be running, when a cast to QMenu can fail. By the time it is polished
    // it is a whole QMenu, and it has not been shown yet.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished)
            if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
                // setPalette and setFont set these attributes themselves, so a menu that was given
                // its own look elsewhere keeps it, and a menu polished twice is not set twice.
                if (!menu->testAttribute(Qt::WA_SetPalette))
                    menu->setPalette(layout::windowPalette());
                if (!menu->testAttribute(Qt::WA_SetFont)) menu->setFont(layout::menuFont());
            }
        // The base class answers false, so the bar still receives the event. Answering true here
        // would swallow it.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Ties the boxes, the two lists and the menu items to their help contexts. Call it after
// buildControls and buildMenus: the lists are used through their pointers, and the items are
// looked up by the object names that buildMenus gives them.
void frmMain::assignHelpContexts() {
    namespace help = helpcontext::mainscreen;
    const std::pair<Box, int> boxes[] = {{Box::txtBal, help::kBalance},
                                         {Box::txtDep, help::kDeposit},
                                         {Box::txtYDI, help::kDepositIncrease},
                                         {Box::txtYrs, help::kYears},
                                         {Box::txtInt, help::kInterest},
                                         {Box::txtInf, help::kInflation},
                                         {Box::txtTax, help::kTax},
                                         {Box::txtEndBal, help::kEndBalance},
                                         {Box::txtTrueWorth, help::kBuyingPower},
                                         {Box::txtRYrs, help::kRetirementYears},
                                         {Box::txtRInt, help::kRetirementInterest},
                                         {Box::txtRTax, help::kRetirementTax},
                                         {Box::txtFxdWdr, help::kFixedWithdrawal},
                                         {Box::txtVarWdr, help::kVariableWithdrawal},
                                         {Box::txtTrueWdr, help::kWithdrawalBuyingPower}};
    for (const auto& [b, context] : boxes)
        setHelpContext(box(b), context);
    setHelpContext(m_comType, help::kPlanType);
    setHelpContext(m_comFreq, help::kFrequency);
    // The names must match those in buildMenus letter for letter, including the lower-case "save";
    // the lookup tells upper case from lower.
    const std::pair<const char*, int> items[] = {{"New", help::kNew},
                                                 {"Open", help::kOpen},
                                                 {"save", help::kSave},
                                                 {"Save_as", help::kSaveAs},
                                                 {"Print", help::kPrint},
                                                 {"mnuExportLedger", help::kExportLedger},
                                                 {"Exit", help::kExit},
                                                 {"FullScreen", help::kFullScreen},
                                                 {"ReqDepAmt", help::kRequiredDeposit},
                                                 {"mnuWhatIf", help::kWhatIf},
                                                 {"mnuChance", help::kChance},
                                                 {"SavingsResults", help::kExplainResults},
                                                 {"mnuSavingsReport", help::kSavingsReport},
                                                 {"mnuWithdrawalReport", help::kWithdrawalReport},
                                                 {"VarDeps", help::kVaryDeposits},
                                                 {"VarYDIs", help::kVaryDepositIncreases},
                                                 {"VarInts", help::kVaryInterest},
                                                 {"VarTaxes", help::kVaryTaxes},
                                                 {"PreRetirementBudget", help::kCurrentBudget},
                                                 {"RetirementBudget", help::kRetirementBudget}};
    // A name that finds no action is passed over without a message, so a misspelt entry shows only
    // as an item without its help context.
    for (const auto& [name, context] : items)
        if (QAction* a = action(QString::fromLatin1(name))) setHelpContext(a, context);
    // The graph items have no table of their own: their contexts follow from their place in
    // kGraphsMenu. The first, mnuSavCumData, gets kFirstGraph, and the third, mnuWdrCumData, gets
    // kFirstGraph + 2 * kGraphStep. Reordering that array, or inserting into it, moves the
    // contexts as well as the menu items.
    int graphContext = help::kFirstGraph;
    for (const MenuItem& item : kGraphsMenu) {
        if (QAction* a = action(QString::fromLatin1(item.name))) setHelpContext(a, graphContext);
        // The step is added even when the item was not found, so the items after it keep their own
        // contexts.
        graphContext += help::kGraphStep;
    }
}

// Builds the menus from left to right. An item gets its command in one of two ways: it is
// connected here to a function of the main screen, or it is left to m_commands, where another part
// of the program installs the command later. m_commands must exist before this runs, since the
// Variable Entries items register their preconditions with it.
void frmMain::buildMenus() {
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // The eight menus fill the fixed width of the main screen in the program's own font; in a
    // larger desktop font the last ones would go behind the bar's overflow button.
    bar->setFont(layout::menuFont());
    auto addMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        // The menu and its action share one name. Searches by type and name still tell them apart,
        // so action("File") gives the QAction and not the QMenu.
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // Makes one item and returns it, so that the caller can connect it, switch it off or give it a
    // precondition. The object name is what action() and the help contexts find it by.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption,
                          const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // The window lists the action as well, so that its key works through the window and not
        // through the menu alone. The menu that created the action still owns it.
        addAction(action);
        return action;
    };
    // Items whose commands another room of the program installs: off until it gives them
    // their command (MainCommands::setCommand switches them on).
    auto pending = [](QAction* action) { action->setEnabled(false); };

    QMenu* file = addMenu("File", QStringLiteral("&File"));
    struct FileItem {
        const char* name;
        const char* caption;
        // One signature for every File command, so that a single loop can connect them all.
        void (*command)(const MainFileSite&);
        QKeySequence key; // the desktop's usual key for the command
    };
    const FileItem fileItems[] = {
        {"New", "&New", fileNew, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Open", "&Open", fileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"save", "&Save", fileSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Save_as", "S&ave as", fileSaveAs, {}},
        {"Print", "&Print", printMainScreen, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnuExportLedger", "&Export Monthly Ledger\u2026", exportMonthlyLedger, {}},
        {"Exit", "E&xit", fileExit, QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    for (const FileItem& item : fileItems) {
        // A copy of the function pointer for the lambda to hold. The table is a local array that
        // is gone when buildMenus returns, so capturing item by reference would leave the command
        // dangling.
        auto command = item.command;
        // The caption is read as UTF-8 because the export item ends in an ellipsis, which Latin-1
        // does not have. fileSite() is called each time the item is chosen, not once while the
        // menus are built.
        connect(addItem(file, item.name, QString::fromUtf8(item.caption), item.key),
                &QAction::triggered, this, [this, command] { command(fileSite()); });
    }

    QMenu* compute = addMenu("ComputeResults", QStringLiteral("&Compute Results"));
    connect(addItem(compute, "FullScreen", QStringLiteral("Compute Withdrawals"),
                    QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, &frmMain::computeBothProjections);
    connect(addItem(compute, "ReqDepAmt", QStringLiteral("Compute Deposit Amount"),
                    QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &frmMain::computeDepositAmount);
    // A disabled action does not answer its shortcut either, so F7 does nothing until the command
    // is installed. The same holds for the other pending items with keys.
    pending(
        addItem(compute, "mnuWhatIf", QStringLiteral("&What if\u2026"), QKeySequence(Qt::Key_F7)));
    pending(addItem(compute, "mnuChance", QStringLiteral("Chance of &Lasting\u2026"),
                    QKeySequence(Qt::Key_F8)));

    QMenu* explain = addMenu("ExplainResults", QStringLiteral("&Explain Results"));
    pending(addItem(explain, "SavingsResults", QStringLiteral("Explain Results"),
                    QKeySequence(Qt::Key_F4)));

    QMenu* reports = addMenu("Reports", QStringLiteral("&Reports"));
    pending(addItem(reports, "mnuSavingsReport", QStringLiteral("Savings Report"),
                    QKeySequence(Qt::Key_F5)));
    pending(addItem(reports, "mnuWithdrawalReport", QStringLiteral("Withdrawal Report"),
                    QKeySequence(Qt::Key_F6)));

    QMenu* graphs = addMenu("Graphs", QStringLiteral("&Graphs"));
    // The same array gives assignHelpContexts its order, so the captions and the help contexts
    // stay in step.
    for (const MenuItem& item : kGraphsMenu)
        pending(addItem(graphs, item.name, QString::fromLatin1(item.caption)));

    QMenu* variable = addMenu("VarEnt", QStringLiteral("&Variable Entries"));
    // The four variance forms share one close mode, which each item resets before its form
    // opens; "Tax Rates" refuses by itself while the plan has no pre-retirement tax, so it is
    // on from the start.
    auto resetsCloseMode = [this](QAction* item) {
        // The precondition belongs to the item and not to a command, so it stays when setCommand
        // installs or replaces the command.
        m_commands->setPrecondition(item, [this] {
            m_ps.VarFormExit.clear();
            // This precondition never refuses; it is there only for the reset.
            return true;
        });
        // Handing the item back lets the call be nested inside pending().
        return item;
    };
    pending(resetsCloseMode(addItem(variable, "VarDeps", QStringLiteral("Deposits"))));
    pending(
        resetsCloseMode(addItem(variable, "VarYDIs", QStringLiteral("Yearly Deposit Increases"))));
    pending(resetsCloseMode(addItem(variable, "VarInts", QStringLiteral("Interest Rates"))));
    m_commands->setPrecondition(addItem(variable, "VarTaxes", QStringLiteral("Tax Rates")), [this] {
        // The test is whether the box is enabled at the moment the item is chosen, so the answer
        // follows the screen as it is then. It comes before the reset: a refusal leaves
        // VarFormExit as it was.
        if (!box(Box::txtTax)->isEnabled()) {
            message(qs(msg::kNoPreRetirementTax));
            return false;
        }
        m_ps.VarFormExit.clear();
        return true;
    });

    QMenu* budgets = addMenu("Budgets", QStringLiteral("&Budgets"));
    pending(addItem(budgets, "PreRetirementBudget", QStringLiteral("Current Budget")));
    pending(addItem(budgets, "RetirementBudget", QStringLiteral("Retirement Budget")));

    QMenu* help = addMenu("Help", QStringLiteral("&Help"));
    // m_fileDialog is dereferenced when the item is chosen, not here, so it has to exist by then
    // and for as long as the window can be used.
    connect(addItem(help, "Topics", QStringLiteral("Help &Topics")), &QAction::triggered, this,
            [this] { showHelp(*m_fileDialog, 0); });
    connect(addItem(help, "About", QStringLiteral("&About")), &QAction::triggered, this,
            [this] { message(aboutText()); });

    // A drop-down menu is a window of its own, and takes no colours or font from the menu bar;
    // the menu bar makes its overflow menu only once it is laid out, so each menu gets the
    // program's colours and font when it is made ready to show.
    bar->installEventFilter(new MenuLooks(bar));
}

// Searches all descendants of the window, so an item is found in whichever menu it sits. The
// answer is null when no action has the name, and callers have to test for that.
QAction* frmMain::action(const QString& name) const {
    return findChild<QAction*>(name);
}

} // namespace nestwise
