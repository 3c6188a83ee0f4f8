// SPDX-License-Identifier: GPL-3.0-or-later
// The chance window's controls and how they are laid out: the entries with their labels,
// access letters, tooltips and help topics, the Run row and the value buttons, the lines of the
// results, and the pages of charts and tables.
#include "frmChance.h"

#include "ChanceCharts.h"
#include "ContextHelp.h"
#include "HelpContexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cstring>

namespace nestwise {

namespace {
namespace help = helpcontext::chance;

// The seed a window starts with, as on the command line: the same plan gives the same answer
// every time the window opens.
constexpr std::uint64_t kDefaultSeed = 1;
} // namespace

// Lays out one entry: label in column 0, box in column 1, both at `row`. Since `row` is a
// reference and moves on before the return, the order of the calls is the order on screen. The
// object name is the key by which child() finds the box, so renaming it breaks such lookups
// without a compile error.
QLineEdit* frmChance::addEntry(QGridLayout* grid, int& row, const char* name, const QString& label,
                               const QString& text, const QString& tip, int help) {
    auto* box = new QLineEdit(text, this);
    box->setObjectName(QString::fromLatin1(name));
    auto* l = new QLabel(label, this);
    // The buddy makes the letter after the ampersand work: Alt and that letter put the focus in
    // the box. On a QLabel without a buddy the ampersand would show as plain text.
    l->setBuddy(box);
    l->setWordWrap(true);
    box->setMaximumWidth(130);
    // QString::remove changes the string in place, so it works on a copy and the label on screen
    // keeps its ampersand. "&Trials:" is read out as "Trials:"; the colon stays here, while
    // addChoice drops it.
    QString plain = label;
    box->setAccessibleName(plain.remove(QLatin1Char('&')));
    box->setToolTip(tip);
    setHelpContext(box, help);
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    // The row has already moved on when the caller gets the box back, so a caller that wants a
    // button beside the box must place it at `row - 1`.
    ++row;
    return box;
}

// Builds the entries from top to bottom. The order of creation also gives the default Tab order,
// so a control moved here moves for the keyboard too. Each access letter in this function is used
// once, and only D and Q are not taken by it; two controls sharing a letter would make Alt and
// that letter merely step between them.
void frmChance::buildEntries(QGridLayout* grid, int& row) {
    // The starting text has a thousands comma, so whatever reads this box gets "10,000" and has to
    // cope with the comma.
    m_trials =
        addEntry(grid, row, "txtTrials", QStringLiteral("&Trials:"), QStringLiteral("10,000"),
                 QStringLiteral("How many plans to run, from 100 to 1,000,000"), help::kTrials);
    m_sdSaving = addEntry(grid, row, "txtSdSaving",
                          QStringLiteral("Ups and downs of the interest &before "
                                         "retirement (points):"),
                          QStringLiteral("10"),
                          QStringLiteral("Standard deviation of the yearly interest while saving"),
                          help::kSpread);
    m_sdRetirement =
        addEntry(grid, row, "txtSdRetirement",
                 QStringLiteral("Ups and downs of the interest d&uring retirement (points):"),
                 QStringLiteral("8"),
                 QStringLiteral("Standard deviation of the yearly interest while withdrawing"),
                 help::kSpread);
    m_sdInflation =
        addEntry(grid, row, "txtSdInflation",
                 QStringLiteral("Ups and downs of &inflation (points):"), QStringLiteral("1.0"),
                 QStringLiteral("Standard deviation of the yearly inflation"), help::kSpread);
    m_seed = addEntry(grid, row, "txtSeed", QStringLiteral("&Seed:"), QString::number(kDefaultSeed),
                      QStringLiteral("The same seed gives the same trials again"), help::kSeed);
    m_newSeed = new QPushButton(QStringLiteral("&New seed"), this);
    m_newSeed->setObjectName(QStringLiteral("cmdNewSeed"));
    m_newSeed->setAccessibleName(QStringLiteral("New seed"));
    m_newSeed->setToolTip(QStringLiteral("Draws another seed"));
    setHelpContext(m_newSeed, help::kSeed);
    // Column 2 of the seed's own line. If the seed box went into row 4, addEntry left `row` at 5,
    // and `row - 1` puts the button back at 4.
    grid->addWidget(m_newSeed, row - 1, 2);

    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("cboSource"));
    // The first item added to an empty combo box becomes the current one, so the window starts on
    // Simulated. The order of the items sets their indexes, 0 for Simulated and 1 for the history
    // file, so a new choice belongs at the end unless the code that reads the index changes with
    // it.
    m_source->addItems({QStringLiteral("Simulated"), QStringLiteral("From a history file\u2026")});
    addChoice(grid, row, m_source, QStringLiteral("S&ource of the yearly figures:"),
              QStringLiteral("Drawn at random, or from your own history file"), help::kSource);
    m_historyPath =
        addEntry(grid, row, "txtHistoryFile", QStringLiteral("&History file:"), {},
                 QStringLiteral("A CSV file of year, interest percent, inflation percent; or of "
                                "year, stocks percent, bonds percent, inflation percent"),
                 help::kSource);
    // Typing is blocked, but the path can still be selected and copied, and code can still set it
    // with setText.
    m_historyPath->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("Choose\u2026"), this);
    m_browse->setObjectName(QStringLiteral("cmdHistoryFile"));
    m_browse->setAccessibleName(QStringLiteral("Choose history file"));
    m_browse->setToolTip(QStringLiteral("Pick the history file"));
    setHelpContext(m_browse, help::kSource);
    grid->addWidget(m_browse, row - 1, 2);
    m_historyWay = new QComboBox(this);
    m_historyWay->setObjectName(QStringLiteral("cboHistoryWay"));
    // Index 0, every starting year, is the choice the window opens with.
    m_historyWay->addItems(
        {QStringLiteral("every starting year"), QStringLiteral("years drawn at random")});
    addChoice(grid, row, m_historyWay, QStringLiteral("History &years:"),
              QStringLiteral("Replay the file from every start, or draw its years at random"),
              help::kSource);
    // Only the stock share is entered; the bond share is what is left to 100. The starting 100
    // therefore means no bonds, and 60 would mean 40 in bonds.
    m_stocksSaving = addEntry(
        grid, row, "txtStocksSaving", QStringLiteral("Stoc&ks in the mix, saving years (%):"),
        QStringLiteral("100"),
        QStringLiteral("The share of stocks while saving, the rest in bonds, rebalanced every "
                       "year; for a history file of stocks and bonds"),
        help::kMix);
    m_stocksRetirement = addEntry(
        grid, row, "txtStocksRetirement",
        QStringLiteral("Stocks in the mi&x, retirement years (%):"), QStringLiteral("100"),
        QStringLiteral("The share of stocks in retirement, the rest in bonds, rebalanced every "
                       "year; for a history file of stocks and bonds"),
        help::kMix);

    // Opens empty, because its figure belongs to the plan and not to the layout: the box follows
    // the plan kept in m_latest.
    m_withdrawal = addEntry(
        grid, row, "txtWithdrawal",
        QStringLiteral("Monthly &withdrawal to test (first retirement year, before tax, in that "
                       "year's dollars):"),
        {},
        QStringLiteral("The first retirement year's monthly spending, before tax, in that "
                       "year's dollars, the other income included; the spending rule moves it "
                       "from year to year"),
        help::kWithdrawal);
    m_rule = new QComboBox(this);
    m_rule->setObjectName(QStringLiteral("cboSpendingRule"));
    // Here too the item order is the index order: 0 grows with inflation, 1 is fixed, 2 is
    // guardrails. The first is the starting choice.
    m_rule->addItems({QStringLiteral("Grows with inflation"), QStringLiteral("Fixed"),
                      QStringLiteral("Guardrails")});
    addChoice(grid, row, m_rule, QStringLiteral("Spending ru&le:"),
              QStringLiteral("How the withdrawal moves from one retirement year to the next"),
              help::kRule);
    // The band is a share of the starting rate, not percentage points. With a starting rate of 5%
    // and a band of 20, the guardrails stand at 6% and 4%, since 20% of 5 is 1.
    m_band = addEntry(grid, row, "txtGuardrailBand",
                      QStringLiteral("&Guardrail band (% of the starting withdrawal rate):"),
                      QStringLiteral("20"),
                      QStringLiteral("A cut or raise comes when the withdrawal rate is this much "
                                     "above or below its starting rate"),
                      help::kRule);
    // The step is a share of the withdrawal itself: at 10, a monthly 4,000 is cut to 3,600 or
    // raised to 4,400.
    m_step = addEntry(
        grid, row, "txtGuardrailStep",
        QStringLiteral("Guardrail step, the si&ze of a cut or raise (%):"), QStringLiteral("10"),
        QStringLiteral("How much the withdrawal is cut or raised at a guardrail"), help::kRule);
    // The floor is a line to measure against: with 4,000 a month in the first year and a floor of
    // 80, the chance given is that of spending ever falling below 3,200.
    m_floor = addEntry(grid, row, "txtSpendingFloor",
                       QStringLiteral("Spending &floor (% of the first year's spending):"),
                       QStringLiteral("80"),
                       QStringLiteral("The window gives the chance that the spending ever falls "
                                      "below this share of the first year's"),
                       help::kRule);
    // The income is part of the withdrawal tested, not an addition to it. Of a monthly 4,000, an
    // income of 1,500 leaves 2,500 for the savings to pay. The starting 0 means no other income.
    m_income = addEntry(grid, row, "txtIncome", QStringLiteral("Other &monthly income:"),
                        QStringLiteral("0"),
                        QStringLiteral("A pension, Social Security or an annuity in retirement, "
                                       "a month; it pays that much of the spending"),
                        help::kIncome);
    m_incomeFrom =
        addEntry(grid, row, "txtIncomeFrom", QStringLiteral("Income starts in retirement y&ear:"),
                 QStringLiteral("1"),
                 QStringLiteral("The retirement year the income starts in, 1 the "
                                "first"),
                 help::kIncome);
    m_incomeLinked = new QCheckBox(QStringLiteral("Income keeps up with inflation (ad&justed "
                                                  "yearly)"),
                                   this);
    m_incomeLinked->setObjectName(QStringLiteral("chkIncomeLinked"));
    m_incomeLinked->setAccessibleName(QStringLiteral("Income keeps up with inflation"));
    m_incomeLinked->setToolTip(
        QStringLiteral("Ticked: typed in today's dollars, it grows with inflation. Not ticked: "
                       "typed in the dollars of its first year, it never grows"));
    // The tick changes what the typed amount means, not just its growth. Ticked, 1,500 is today's
    // money and at 3% inflation becomes 1,545 after a year; not ticked, it is 1,500 in its first
    // year and stays there.
    m_incomeLinked->setChecked(true);
    setHelpContext(m_incomeLinked, help::kIncome);
    // The check box carries its own text, so it needs no label column and spans all three. The
    // post-increment places it first and then moves the row on, as addEntry does.
    grid->addWidget(m_incomeLinked, row++, 0, 1, 3);

    auto* runRow = new QHBoxLayout;
    m_run = new QPushButton(QStringLiteral("&Run"), this);
    m_run->setObjectName(QStringLiteral("cmdRun"));
    m_run->setAccessibleName(QStringLiteral("Run the trials"));
    // Qt presses a default button on Enter only inside a QDialog. This window is a plain QWidget,
    // so Enter in a box has to be handled by the window's own code.
    m_run->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("C&ancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setAccessibleName(QStringLiteral("Cancel the trials"));
    // No trials are under way while the window is being built, so there is nothing to cancel yet.
    m_cancelButton->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("barProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progress of the trials"));
    // Progress counts in thousandths, so a value of 250 shows as 25%. Code that sets the bar must
    // scale to 1000, not to 100 or to the number of trials.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    // The list type is spelled out because the three pointers have different types, and a bare
    // braced list could not settle on one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_run, m_cancelButton, m_progress}) {
        setHelpContext(w, help::kRun);
        runRow->addWidget(w);
    }
    grid->addLayout(runRow, row++, 0, 1, 3);

    auto* tableButtons = new QHBoxLayout;
    // No member points to these three buttons, so their object names are the only handle on them,
    // as in child<QPushButton>("cmdPrint").
    const std::pair<const char*, QString> buttons[] = {
        {"cmdCopyValues", QStringLiteral("&Copy values")},
        {"cmdSaveValues", QStringLiteral("Save &values as\u2026")},
        {"cmdPrint", QStringLiteral("&Print")}};
    for (const auto& [name, text] : buttons) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        QString plain = text;
        // The spoken name loses both the ampersand and the ellipsis: "Save &values as…" becomes
        // "Save values as".
        b->setAccessibleName(plain.remove(QLatin1Char('&')).remove(QChar(0x2026)));
        // There are no values to copy, save or print before a run has given a result, so the
        // buttons start disabled and must be enabled later.
        b->setEnabled(false);
        b->setAutoDefault(false);
        // The name is a plain C string, so strcmp is needed to compare the text; == would compare
        // addresses.
        setHelpContext(b, std::strcmp(name, "cmdPrint") == 0 ? help::kPrint : help::kTable);
        tableButtons->addWidget(b);
    }
    grid->addLayout(tableButtons, row++, 0, 1, 3);
}

// The counterpart of addEntry for a combo box that the caller has already made, named and filled.
// The combo spans columns 1 and 2, so unlike an entry box it leaves no room for a button beside
// it.
void frmChance::addChoice(QGridLayout* grid, int& row, QComboBox* combo, const QString& label,
                          const QString& tip, int help) {
    auto* l = new QLabel(label, this);
    l->setBuddy(combo);
    l->setWordWrap(true);
    QString plain = label;
    combo->setAccessibleName(plain.remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    combo->setToolTip(tip);
    setHelpContext(combo, help);
    grid->addWidget(l, row, 0);
    grid->addWidget(combo, row++, 1, 1, 2);
}

// A table of percentiles by year, its year heading each row so that it stays in view when the
// table scrolls sideways.
QTableWidget* frmChance::addPercentileTable(const char* name, const char* headingName,
                                            const QString& yearHeading, const QString& accessible,
                                            int help) {
    // The table starts without rows or columns; only its looks and behaviour are settled here, and
    // the years and percentiles are filled in later.
    auto* table = new QTableWidget(this);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessible);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this off, Tab leaves the table for the next control instead of stepping through every
    // cell; the arrow keys still move between cells.
    table->setTabKeyNavigation(false);
    QHeaderView* years = table->verticalHeader();
    years->setDefaultSectionSize(table->fontMetrics().height() + 6);
    years->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    years->setAccessibleName(QStringLiteral("Year"));
    // Keeps the header wide enough for its heading, which can be much wider than the numbers under
    // it, as with "Retirement year". The 12 pixels cover the heading's margins, 4 on each side,
    // with 4 to spare.
    years->setMinimumWidth(table->fontMetrics().horizontalAdvance(yearHeading) + 12);
    // Qt has no call for putting text in a table's corner, so the corner button is looked up among
    // the table's children and a label is laid over it. The layout keeps the label fitted when the
    // header changes size. If no button is found, the table works as before, just without the
    // heading.
    if (auto* corner = table->findChild<QAbstractButton*>()) {
        auto* cornerLayout = new QHBoxLayout(corner);
        cornerLayout->setContentsMargins(4, 0, 4, 0);
        auto* heading = new QLabel(yearHeading, corner);
        heading->setObjectName(QString::fromLatin1(headingName));
        heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cornerLayout->addWidget(heading);
    }
    // Adds up the column header, the frame on both sides and five rows. With a font 16 pixels high
    // a row is 22, so the rows take 110 on top of the header and frame.
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                            2 * table->frameWidth() +
                            5 * years->defaultSectionSize()); // five years in view in any font
    setHelpContext(table, help);
    return table;
}

// Makes an empty line of text across all three columns and moves `row` on; the words are set when
// there is something to tell.
QLabel* frmChance::addResultLine(QGridLayout* grid, int& row, const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setHelpContext(l, help::kResults);
    grid->addWidget(l, row++, 0, 1, 3);
    return l;
}

// The order of these calls is the order on screen, with the out-of-date note between the meaning
// and the figures, so that it is seen before the numbers are read.
void frmChance::buildResults(QGridLayout* grid, int& row) {
    // What the answer means under it; then the figures behind it.
    m_meaning = addResultLine(grid, row, "lblMeaning");
    m_staleNote = addResultLine(grid, row, "lblStale");
    // font() hands back a font that can be changed only as a copy, so the italic copy has to be
    // set on the label again.
    QFont italic = m_staleNote->font();
    italic.setItalic(true);
    m_staleNote->setFont(italic);
    m_chance = addResultLine(grid, row, "lblChance");
    m_tested = addResultLine(grid, row, "lblTested");
    m_sustainable = addResultLine(grid, row, "lblSustainable");
    m_floorLine = addResultLine(grid, row, "lblFloor");
    m_ranOut = addResultLine(grid, row, "lblRanOut");
}

// Builds the pages and returns the tab widget for the caller to place. addTab takes each page over
// from the window as its parent, but child() still finds it, since findChild searches all levels
// down. The order of the addTab calls gives the page indexes, from 0 for Balance to 4 for
// Spending.
QWidget* frmChance::buildCharts() {
    // The charts and the tables as pages of their own, so that each has room on a small screen.
    auto* tabs = m_tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabResults"));
    tabs->setAccessibleName(QStringLiteral("Charts and tables of the trials"));
    m_fan = new QChartView(this);
    m_fan->setObjectName(QStringLiteral("chartFan"));
    m_fan->setAccessibleName(QStringLiteral("Fan chart of the balance"));
    m_fan->setRenderHint(QPainter::Antialiasing);
    // Lets Tab as well as a click bring the focus to the chart, so that its menu can be opened
    // from the keyboard.
    m_fan->setFocusPolicy(Qt::StrongFocus);
    // The tab widget needs room for its largest page, so this minimum on the first page holds for
    // the other charts too.
    m_fan->setMinimumSize(420, 280);
    setHelpContext(m_fan, help::kFan);
    // With this policy Qt builds the context menu from the actions added to the widget, so a
    // further menu item needs only another addAction.
    m_fan->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The actions belong to the chart and no member keeps them; they do nothing until their
    // triggered signals are connected, and the object names are there to find them by.
    auto* copyAction = new QAction(QStringLiteral("Copy values"), m_fan);
    copyAction->setObjectName(QStringLiteral("actCopyValues"));
    auto* saveAction = new QAction(QStringLiteral("Save values as\u2026"), m_fan);
    saveAction->setObjectName(QStringLiteral("actSaveValues"));
    m_fan->addAction(copyAction);
    m_fan->addAction(saveAction);
    tabs->addTab(m_fan, QStringLiteral("Balance"));
    m_curve = new QChartView(this);
    m_curve->setObjectName(QStringLiteral("chartCurve"));
    m_curve->setAccessibleName(QStringLiteral("Chance curve: the chance that the money lasts, "
                                              "by the withdrawal"));
    m_curve->setRenderHint(QPainter::Antialiasing);
    m_curve->setFocusPolicy(Qt::StrongFocus);
    setHelpContext(m_curve, help::kCurve);
    tabs->addTab(m_curve, QStringLiteral("Chance curve"));
    m_histogram = new QChartView(this);
    m_histogram->setObjectName(QStringLiteral("chartHistogram"));
    m_histogram->setAccessibleName(QStringLiteral("Histogram of the balance left at the end"));
    m_histogram->setRenderHint(QPainter::Antialiasing);
    m_histogram->setFocusPolicy(Qt::StrongFocus);
    setHelpContext(m_histogram, help::kHistogram);
    tabs->addTab(m_histogram, QStringLiteral("End balance"));
    m_table =
        addPercentileTable("tblPercentiles", "lblYearHeading", QStringLiteral("Year"),
                           QStringLiteral("Percentiles of the balance by year"), help::kTable);
    tabs->addTab(m_table, QStringLiteral("Balance table"));
    // The table and its heading have names different from those of the balance table, because
    // child() returns the first match and a shared name would hide one of the two.
    m_spending = addPercentileTable(
        "tblSpending", "lblSpendingYearHeading", QStringLiteral("Retirement year"),
        QStringLiteral("Percentiles of the monthly spending by retirement year, in today's "
                       "dollars"),
        help::kSpending);
    tabs->addTab(m_spending, QStringLiteral("Spending"));
    return tabs;
}

} // namespace nestwise
