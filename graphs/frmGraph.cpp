// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmGraph.h"

#include "Captions.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "GraphChart.h"
#include "HelpContexts.h"
#include "Layout.h"
#include "MainCommands.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "SaveChosenFile.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPicture>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

#include <cmath>

namespace nestwise {

namespace {

// Builds a graph window from its layout table and handles what the person does in it. The
// constructor creates the controls and connects them. Show and Save both go through draw(), which
// runs the projection, turns the ticked options into a GraphDrawing, puts a new chart into the
// view and keeps the drawing in m_drawing. Point tips and the copied or saved values read
// m_drawing, so they describe the chart on screen and not boxes ticked since. Printing takes the
// chart from the view without drawing again.
const QString kValuesTitle = QStringLiteral("Select folder and name for the graph's values");

// A window's own topic, which also covers its data boxes.
constexpr int windowHelpContext(GraphWindow window) {
    // The enumerator's value is the offset, so the window with value 2 gets kFirstWindow + 2. The
    // help topics must therefore follow the order of GraphWindow.
    return helpcontext::graph::kFirstWindow + static_cast<int>(window);
}

// A check box whose caption wraps onto as many lines as its box is high, as the layout's
// two-line data boxes ("Cumulative Withdrawals") need; text() stays the one caption.
class WrappingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    // Asks the style for the part of the box beside the tick mark. Painting and caption fitting
    // both use this rectangle, so a caption is measured for the same room it is drawn in.
    QRect captionRoom() const {
        QStyleOptionButton option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // With no text the style draws only the tick mark; the caption follows below with word
        // wrap. The focus state goes too, because the style would place its own frame by the
        // emptied caption.
        option.text.clear();
        option.state &= ~QStyle::State_HasFocus;
        painter.drawControl(QStyle::CE_CheckBox, option);
        const QRect room = captionRoom();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(room, flags, caption);
        // The frame is fitted to the wrapped text as drawn, one pixel wider on the left and right,
        // so it encloses two lines when the caption takes two.
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect =
                painter.fontMetrics().boundingRect(room, flags, caption).adjusted(-1, 0, 1, 0);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// QRadioButton keeps initStyleOption protected, so the option is filled from outside. initFrom
// copies only general widget state, which is why the text is set separately.
QRect radioCaptionRoom(QRadioButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, b);
}

} // namespace

frmGraph::frmGraph(GraphWindow window, PlanState& ps, Services& services, MainScreenFields& screen,
                   QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), m_table(graphWindowTable(window)), m_ps(ps),
      m_services(services), m_screen(screen) {
    setObjectName(qs(m_table.name));
    // Closing the window also destroys it, so a pointer to it must not be kept past the closing
    // signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    setWindowTitle(qs(m_table.caption));
    // The dialog service must exist before enableContextHelp below, which is handed a reference to
    // it.
    m_dialog = m_services.makeDialog(this);

    buildControls();
    setHelpContext(this, windowHelpContext(window));
    enableContextHelp(this, *m_dialog);
}

frmGraph::~frmGraph() = default;

// Creates the controls in tab order, since each one is chained to the one made before it. Within
// each group the font and geometry are set before the caption is fitted, because the fitting is
// given the room that results from them.
void frmGraph::buildControls() {
    setPalette(layout::windowPalette());
    setAutoFillBackground(true);

    // The client area holds every control of the layout. The chart reaches a little past the
    // window's place on some windows; it is kept inside, so that none of its axis labels is
    // cut off.
    const TwipsRect& place = m_table.windowPlace;
    // Only the height grows. With a place 5000 twips high and a graph at top 600 with height 4500,
    // the bottom is 5100 and the window gains 100 twips. A chart reaching past the width is cut
    // back to the client area where its geometry is set.
    const int bottom = std::max(place.height, m_table.graph.top + m_table.graph.height);
    const QRect client(0, 0, layout::twips(place.width), layout::twips(bottom));
    setFixedSize(client.size());
    move(layout::twips(place.left), layout::twips(place.top));

    const QFont font = layout::sansFont(8.25);
    QWidget* previous = nullptr;
    // Links each widget after the last one passed in; the first has no predecessor and only starts
    // the chain. A control inserted between two calls takes its tab position from that spot.
    auto chain = [&previous](QWidget* w) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    };

    auto* label = new QLabel(qs(m_table.label), this);
    label->setObjectName(qs(graphctl::kLabelName));
    label->setFont(font);
    label->setGeometry(layout::twipsRect(m_table.label1));
    fitCaptions({{label, label->text(), QSizeF(label->size()), true}});

    // The data boxes, all ticked at the start, in the order of the window's series table.
    std::vector<CaptionRoom> dataCaptions;
    for (const GraphSeriesRow& row : m_table.series) {
        auto* box = new WrappingCheckBox(qs(row.caption), this);
        box->setObjectName(qs(row.box));
        box->setAccessibleName(qs(row.caption));
        box->setFont(font);
        box->setGeometry(layout::twipsRect(row.place));
        box->setChecked(true);
        setHelpContext(box, windowHelpContext(m_table.window));
        dataCaptions.push_back({box, box->text(), QSizeF(box->captionRoom().size()), true});
        // The position in m_seriesBoxes is the row in the series table, and options() uses the
        // same index for the ticks.
        m_seriesBoxes.push_back(box);
        chain(box);
    }
    fitCaptions(dataCaptions);

    m_patterned = new QRadioButton(qs(graphctl::kPatternedCaption), this);
    m_patterned->setObjectName(qs(graphctl::kPatternedName));
    m_solid = new QRadioButton(qs(graphctl::kSolidCaption), this);
    m_solid->setObjectName(qs(graphctl::kSolidName));
    m_patterned->setGeometry(layout::twipsRect(m_table.patterned));
    m_solid->setGeometry(layout::twipsRect(m_table.solid));
    // Radio buttons with the same parent exclude each other, so ticking this one leaves the
    // patterned one off, and options() needs to read only one of the two.
    m_solid->setChecked(true);
    std::vector<CaptionRoom> optionCaptions;
    for (QRadioButton* b : {m_patterned, m_solid}) {
        b->setFont(font);
        b->setAccessibleName(b->text());
        setHelpContext(b, helpcontext::graph::kLineStyle);
        optionCaptions.push_back({b, b->text(), QSizeF(radioCaptionRoom(b).size()), false});
        chain(b);
    }

    auto* horizontal = new WrappingCheckBox(qs(graphctl::kHorizontalCaption), this);
    horizontal->setObjectName(qs(graphctl::kHorizontalName));
    horizontal->setGeometry(layout::twipsRect(m_table.horizontal));
    // Horizontal grid lines start on; the vertical box is left unticked.
    horizontal->setChecked(true);
    auto* vertical = new WrappingCheckBox(qs(graphctl::kVerticalCaption), this);
    vertical->setObjectName(qs(graphctl::kVerticalName));
    vertical->setGeometry(layout::twipsRect(m_table.vertical));
    for (WrappingCheckBox* b : {horizontal, vertical}) {
        b->setFont(font);
        b->setAccessibleName(b->text());
        setHelpContext(b, helpcontext::graph::kGridLines);
        optionCaptions.push_back({b, b->text(), QSizeF(b->captionRoom().size()), false});
        chain(b);
    }
    m_horizontal = horizontal;
    m_vertical = vertical;
    fitCaptions(optionCaptions);

    // Makes a button, fits it into the tab order and returns it. The order of the calls is thus
    // the order in which Tab reaches the buttons: Show, Save, Print, then the navigation buttons.
    auto makeButton = [&](std::string_view name, std::string_view caption, const TwipsRect& at,
                          const QFont& buttonFont, int help) {
        auto* b = new WrappingButton(qs(caption), this);
        b->setObjectName(qs(name));
        b->setAccessibleName(qs(caption));
        b->setFont(buttonFont);
        b->setGeometry(layout::twipsRect(at));
        // Without auto-default a focused button does not take Enter itself, so the key reaches
        // keyPressEvent, which decides which button to click.
        b->setAutoDefault(false);
        setHelpContext(b, help);
        chain(b);
        return b;
    };
    auto* show =
        makeButton(graphctl::kShowName, graphctl::kShowCaption, m_table.show,
                   layout::sansFont(graphctl::kShowFontPoints, true), helpcontext::graph::kShow);
    // Show has a font of its own, so its caption is fitted apart from those of the other buttons.
    fitCaptions({{show, show->text(), QSizeF(show->captionRoom().size()), true}});
    m_show = show;
    std::vector<CaptionRoom> buttonCaptions;
    auto* save = makeButton(graphctl::kSaveName, graphctl::kSaveCaption, m_table.save, font,
                            helpcontext::graph::kSave);
    auto* print = makeButton(graphctl::kPrintName, graphctl::kPrintCaption, m_table.print, font,
                             helpcontext::graph::kPrint);
    for (WrappingButton* b : {save, print})
        buttonCaptions.push_back({b, b->text(), QSizeF(b->captionRoom().size()), true});
    for (const GraphNavButton& nav : m_table.navigation) {
        auto* b =
            makeButton(nav.name, nav.caption, nav.place, font, helpcontext::graph::kNavigation);
        buttonCaptions.push_back({b, b->text(), QSizeF(b->captionRoom().size()), true});
        // The target is copied into the handler, which runs long after this loop has ended. The
        // window only announces the request; opening the other graph is left to whoever is
        // connected to the signal.
        const GraphWindow target = nav.opens;
        connect(b, &QPushButton::clicked, this,
                [this, target] { Q_EMIT navigationRequested(target); });
    }
    fitCaptions(buttonCaptions);

    m_view = new QChartView(this);
    m_view->setObjectName(qs(graphctl::kChartName));
    m_view->setAccessibleName(QStringLiteral("Graph"));
    // Until the first drawing, a screen reader gets the description of an empty one; draw()
    // replaces it.
    m_view->setAccessibleDescription(qs(graphDescription(GraphDrawing{})));
    m_view->setGeometry(layout::twipsRect(m_table.graph).intersected(client));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFocusPolicy(Qt::StrongFocus);
    // A scroll area's tooltip events arrive at its viewport, so the filter is installed there and
    // not on the view.
    m_view->viewport()->installEventFilter(this);
    m_view->chart()->setBackgroundRoundness(0);
    setHelpContext(m_view, helpcontext::graph::kChart);
    chain(m_view);

    // The chart's context menu, from the mouse or the keyboard's menu key.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_copyValues = new QAction(QStringLiteral("Copy values"), m_view);
    m_copyValues->setObjectName(QStringLiteral("actCopyValues"));
    m_saveValues = new QAction(QStringLiteral("Save values as\u2026"), m_view);
    m_saveValues->setObjectName(QStringLiteral("actSaveValues"));
    for (QAction* a : {m_copyValues, m_saveValues}) {
        a->setEnabled(false); // nothing to copy before the first drawing
        m_view->addAction(a);
    }
    connect(m_copyValues, &QAction::triggered, this, &frmGraph::copyValues);
    connect(m_saveValues, &QAction::triggered, this, &frmGraph::saveValues);

    connect(show, &QPushButton::clicked, this, &frmGraph::showGraph);
    connect(save, &QPushButton::clicked, this, &frmGraph::saveGraph);
    connect(print, &QPushButton::clicked, this, &frmGraph::printGraph);
    // A plain QWidget, even with the dialog flag, has no Escape handling of its own as QDialog
    // has. The shortcut works whichever control in the window has the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // The series table must have at least one row, since the first box takes the opening focus.
    m_seriesBoxes.front()->setFocus(Qt::OtherFocusReason);
}

// Finds a button by the object name given in buildControls; an unknown name gives null.
QPushButton* frmGraph::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

QCheckBox* frmGraph::checkBox(const QString& name) const {
    return findChild<QCheckBox*>(name);
}

GraphOptions frmGraph::options() const {
    GraphOptions o;
    // Entries without a box stay false. A window with two series boxes, the first ticked, gives
    // true, false, false, false. The series table must not have more rows than there are ticks
    // here.
    o.ticks = {false, false, false, false};
    for (std::size_t i = 0; i < m_seriesBoxes.size(); ++i)
        o.ticks[i] = m_seriesBoxes[i]->isChecked();
    o.patterned = m_patterned->isChecked();
    o.horizontal = m_horizontal->isChecked();
    o.vertical = m_vertical->isChecked();
    return o;
}

void frmGraph::message(const QString& msg) {
    m_services.messages.message(this, msg);
}

void frmGraph::closeEvent(QCloseEvent* event) {
    event->accept();
    // Receivers run while the window still exists, because Qt deletes it only after this handler
    // has returned.
    Q_EMIT closing();
}

void frmGraph::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The window's buttons leave Enter to the window; the one with the focus takes it as a
    // person expects, and otherwise Show is the window's default command.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused && focused->isEnabled() ? focused : m_show)->click();
    event->accept();
}

bool frmGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The tooltip event is consumed whether or not a point was near, so the graphics view does
        // not look for a tip of its own. Away from a point, the tip still showing is hidden.
        if (!showPointTip(help->pos(), help->globalPos())) {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the tip for the drawn point near the pointer and returns false when there is no drawing
// yet or no point within reach. The position goes from viewport to scene to chart coordinates for
// the search, and the found point goes the same way back.
bool frmGraph::showPointTip(const QPoint& inView, const QPoint& global) {
    if (!m_drawing) return false;
    QChart* chart = m_view->chart();
    const QPointF at = chart->mapFromScene(m_view->mapToScene(inView));
    const std::optional<ChartPoint> point = pointNear(*chart, *m_drawing, at);
    if (!point) return false;
    const GraphSeries& series = m_drawing->series[point->series];
    // The year is an index into the series' values, counted from 0.
    const double value = series.values[static_cast<std::size_t>(point->year)];
    // The tip stays while the pointer stays within reach of the point.
    const QPoint drawn = m_view->mapFromScene(chart->mapToScene(point->at));
    // Rounded up so that the square never falls short of the reach: 7.5 would become 8 pixels on
    // each side of the point.
    const int reach = static_cast<int>(std::ceil(kPointReach));
    QToolTip::showText(global, qs(pointToolTip(series.legend, point->year, value)),
                       m_view->viewport(),
                       QRect(drawn, drawn).adjusted(-reach, -reach, reach, reach));
    return true;
}

void frmGraph::closeAfterFailedCheck() {
    // The check's message has been shown and the focus put into a main-screen box; the main
    // screen comes forward so that the person types on there. close() only hides this window:
    // Qt deletes it later from the event loop, once the handler that closed it has returned.
    close();
    if (QWidget* main = parentWidget()) showMainScreen(*main);
}

// Returns true only when a new chart is in the view. The projection comes first because the
// drawing is made from the plan state. After a failed check the window is already closing, so
// callers must stop at false.
bool frmGraph::draw(GraphCommand command) {
    if (projectForGraph(m_table.kind, m_ps, m_screen) == GraphCheck::Close) {
        closeAfterFailedCheck();
        return false;
    }
    GraphDrawing drawing = graphDrawing(m_table.window, m_ps, options(), command);
    // Leaving here, before the view is touched, keeps the earlier chart and m_drawing together, so
    // tips and copied values still match what is shown.
    if (drawing.series.empty()) {
        message(qs(graphmsg::kNoSeriesTicked));
        return false;
    }
    // The old chart must be fetched before setChart, after which the view no longer knows it. The
    // view becomes the owner of the new chart, hence the release().
    QChart* old = m_view->chart();
    m_view->setChart(buildChart(drawing).release());
    // The view gives up the chart it showed without deleting it.
    old->deleteLater();
    // The description has to be made before the drawing is moved into m_drawing on the next line.
    m_view->setAccessibleDescription(qs(graphDescription(drawing)));
    m_drawing = std::move(drawing);
    m_copyValues->setEnabled(true);
    m_saveValues->setEnabled(true);
    return true;
}

void frmGraph::showGraph() {
    draw(GraphCommand::Show);
}

SaveSite frmGraph::saveSite() {
    return {*m_dialog, m_ps, m_services.messages, this};
}

void frmGraph::saveGraph() {
    // Drawing again first makes the file match the options as ticked now, and leaves the same
    // chart on screen. If nothing could be drawn, no file dialog appears.
    if (!draw(GraphCommand::Save)) return;
    // The chart has just drawn its ordinary (vector) picture, so the metafile is offered.
    saveChosenFile(saveSite(),
                   {.title = qs(graphmsg::kSaveTitle),
                    .filter = qs(graphmsg::kMetafileFilter),
                    .extension = qs(graphmsg::kMetafileExtension),
                    .cancelIsError = false},
                   [this] { return chartMetafile(*m_view->chart()); });
}

void frmGraph::printGraph() {
    preparePrintDialog(*m_dialog);
    // Cancelling the printer dialog leaves before anything is sent to the printer.
    if (m_dialog->ShowPrinter(m_services.printer) != DialogResult::Accepted) return;
    PrintSurface& printer = m_services.printer;
    // The chart as it stands, from the last Show or Save, across the top third of the page.
    printer.drawPicture(chartPicture(*m_view->chart()),
                        QRectF(0, 0, printer.pageWidth(), printer.pageHeight() / 3));
    printer.endDocument();
}

void frmGraph::copyValues() {
    if (!m_drawing) return;
    // Tabs between the values let a spreadsheet paste them into separate cells.
    QApplication::clipboard()->setText(qs(graphValuesTabbed(*m_drawing)));
}

void frmGraph::saveValues() {
    if (!m_drawing) return;
    // Both forms, CSV and workbook, are made from the kept drawing, so they hold the same series
    // whichever one is chosen.
    saveChosenSheet(
        saveSite(), {.title = kValuesTitle}, [this] { return graphValuesCsv(*m_drawing); },
        [this] { return graphValuesWorkbook(*m_drawing); });
}

} // namespace nestwise
