// SPDX-License-Identifier: GPL-3.0-or-later
#include "VarianceForm.h"

#include "Captions.h"
#include "ContextHelp.h"
#include "EngineText.h"
#include "HelpContexts.h"
#include "Layout.h"
#include "LeaveChecks.h"
#include "Messages.h"
#include "Services.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace nestwise {

namespace {

// Makes a box select its whole text whenever it takes the focus other than by a click: after
// a message, a command or the form's opening the value shown is one to replace, so typing
// starts a new value instead of running on from the old one.
class SelectOnFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            if (auto* box = qobject_cast<QLineEdit*>(watched)) box->selectAll();
        }
        return false;
    }
};

} // namespace

VarianceForm::VarianceForm(PlanState& ps, Services& services, MainScreenFields& screen,
                           QWidget* mainWindow, VarianceKind kind)
    : QWidget(mainWindow, Qt::Dialog), m_mainWindow(mainWindow), m_screen(screen), m_ps(ps),
      m_services(services), m_config(varianceConfig(kind)) {
    setObjectName(qs(m_config.formName));
    setWindowTitle(qs(m_config.caption));
    setAccessibleName(qs(m_config.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = m_services.makeDialog(this);
    m_leaveChecks =
        new LeaveChecks(this, m_services.messages, [this](QWidget* box) { return checkLeft(box); });

    buildControls();

    // Loading: the plan-state list as it stands; the entry boxes empty, nothing selected.
    for (const std::string& item : loadVarianceItems(m_ps.*m_config.planList, m_config.loadLength))
        m_list->addItem(qs(item));
    m_list->setCurrentRow(-1);
    m_list->clearSelection();

    // Escape asks to close as the close box does, with the same check of the list.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    setHelpContext(this, m_config.helpBase);
    enableContextHelp(this, *m_dialog);
    move(layout::twips(m_config.form.left), layout::twips(m_config.form.top));
    m_value->setFocus(Qt::OtherFocusReason);
}

VarianceForm::~VarianceForm() = default;

void VarianceForm::buildControls() {
    setPalette(layout::windowPalette());
    setAutoFillBackground(true);
    setFont(layout::sansFont(8.25));

    // Every label of a form shares one size, the largest at which all of them fit, so that no
    // caption is cut off whatever sans font the desktop has; the unit beside the value box,
    // the last label, has its own.
    std::vector<QLabel*> labels;
    std::vector<CaptionRoom> labelRooms;
    int number = 0;
    for (const VarianceLabel& entry : m_config.labels) {
        auto* label = new QLabel(qs(entry.text), this);
        label->setObjectName(QStringLiteral("Label%1").arg(++number));
        label->setAccessibleName(label->text().trimmed());
        label->setGeometry(layout::twipsRect(entry.place));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        labelRooms.push_back({label, label->text(), QSizeF(label->size()), true});
        labels.push_back(label);
    }
    fitCaptions(labelRooms);
    // The "$" or "%" beside the value box reads as part of the entry, as on the main screen.
    QLabel* unit = labels.back();
    QFont unitFont = layout::sansFont(9.75);
    unitFont.setBold(true);
    unit->setGeometry(unit->geometry().adjusted(0, 0, 0, layout::twips(285 - 255)));
    unit->setFont(unitFont);
    fitCaptions({{unit, unit->text(), QSizeF(unit->size()), false}});
    unit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto makeBox = [this](std::string_view name, const TwipsRect& where, QLabel* head) {
        auto* box = new QLineEdit(this);
        box->setObjectName(qs(name));
        box->setGeometry(layout::twipsRect(where));
        box->setPalette(layout::boxPalette(layout::turquoise()));
        box->setTextMargins(0, 0, 0, 0);
        if (head) box->setAccessibleName(head->text().simplified());
        m_leaveChecks->watch(box);
        return box;
    };
    // The three column heads (value, years, list) come just before the unit label.
    m_value = makeBox(m_config.valueBoxName, m_config.valueBox, labels.at(labels.size() - 4));
    m_years = makeBox("txtNumYrs", m_config.yearsBox, labels.at(labels.size() - 3));
    m_value->installEventFilter(new SelectOnFocus(m_value));
    setHelpContext(m_value, m_config.helpBase + helpcontext::variance::kValueBox);
    setHelpContext(m_years, m_config.helpBase + helpcontext::variance::kYearsBox);

    struct EditButton {
        const char* name;
        const char* caption;
        int help;
        void (VarianceForm::*command)();
    };
    const EditButton edits[] = {
        {"cmbAdd", "Add", helpcontext::variance::kAdd, &VarianceForm::add},
        {"cnbInsert", "Insert", helpcontext::variance::kInsert, &VarianceForm::insert},
        {"cmbReplace", "Replace", helpcontext::variance::kReplace, &VarianceForm::replace},
        {"cmbDelete", "Delete", helpcontext::variance::kDelete, &VarianceForm::remove},
        {"cmbClear", "Clear", helpcontext::variance::kClear, &VarianceForm::clear}};
    TwipsRect where = m_config.editButtons;
    for (const EditButton& e : edits) {
        makeButton(e.name, QString::fromLatin1(e.caption), where, false, e.help, e.command);
        where.top += m_config.editButtonStep;
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(qs(m_config.listName));
    m_list->setAccessibleName(labels.at(labels.size() - 2)->text().simplified());
    m_list->setGeometry(layout::twipsRect(m_config.listBox));
    m_list->setFont(layout::fixedFont(9.75));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setPalette(layout::listPalette());
    setHelpContext(m_list, m_config.helpBase + helpcontext::variance::kList);

    m_use = makeButton(m_config.useName.data(), qs(m_config.useCaption), m_config.useButton, true,
                       m_config.helpBase + helpcontext::variance::kUse, &VarianceForm::use);
    m_save =
        makeButton(m_config.saveName.data(), qs(m_config.saveCaption), m_config.saveButton, true,
                   m_config.helpBase + helpcontext::variance::kSave, &VarianceForm::save);
    // The two exit buttons read as a pair: one size for both captions.
    fitCaptions({captionRoom(m_use, true), captionRoom(m_save, true)});

    // Tab order: the entry boxes, the edit buttons, the list, the exit buttons.
    std::vector<QWidget*> order{m_value, m_years};
    for (std::size_t i = 0; i < 5; ++i)
        order.push_back(m_buttons[i]);
    order.push_back(m_list);
    order.push_back(m_use);
    order.push_back(m_save);
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // The window holds every control with a little room, even where a control of the layout
    // reaches past the form's given size.
    QRect extent(0, 0, layout::twips(m_config.form.width), layout::twips(m_config.form.height));
    QRect used;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    extent |= used.adjusted(0, 0, 4, 4);
    setFixedSize(extent.width(), extent.height());
}

QPushButton* VarianceForm::makeButton(const char* name, const QString& caption,
                                      const TwipsRect& where, bool wrapping, int helpContext,
                                      void (VarianceForm::*command)()) {
    QPushButton* button =
        wrapping ? new WrappingButton(caption, this) : new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setGeometry(layout::twipsRect(where));
    button->setAutoDefault(false);
    fitCaptions({captionRoom(button, wrapping)});
    setHelpContext(button, helpContext);
    m_leaveChecks->holdBackClick(button, [this, command] { (this->*command)(); });
    m_buttons.push_back(button);
    return button;
}

CaptionRoom VarianceForm::captionRoom(QPushButton* button, bool wrapping) const {
    // The caption keeps clear of the button's bevel. (The room the wrapping buttons draw in,
    // WrappingButton::captionRoom(), is a few pixels wider; the forms keep their narrower room
    // so that they look as they always have.)
    return {button, button->text(),
            QSizeF(button->size() - (wrapping ? QSize(10, 8) : QSize(6, 2))), wrapping};
}

std::optional<Refusal> VarianceForm::checkLeft(QWidget* box) {
    const std::string text = static_cast<QLineEdit*>(box)->text().toStdString();
    const BoxCheck check =
        box == m_value ? checkVarianceValue(m_config, text) : checkVarianceYears(text);
    if (!check.ok()) return Refusal{qs(check.message), nullptr};
    // A warning only: the entry stands and the focus stays where the user put it.
    if (check.caution) message(varmsg::kBelowOnePercent);
    return std::nullopt;
}

void VarianceForm::message(std::string_view text) {
    m_services.messages.message(this, qs(text));
}

std::vector<std::string> VarianceForm::items() const {
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(m_list->count()));
    for (int row = 0; row < m_list->count(); ++row)
        all.push_back(m_list->item(row)->text().toStdString());
    return all;
}

int VarianceForm::selectedRow() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

std::optional<std::string> VarianceForm::stepFromBoxes() {
    const std::string years = m_years->text().toStdString();
    if (varianceYearsMissing(years)) {
        message(m_config.yearsMissing);
        m_years->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    // The boxes were checked when they were left; a box whose check another window's
    // activation skipped is checked here, so that no step is made from a refused text.
    const BoxCheck value = checkVarianceValue(m_config, m_value->text().toStdString());
    if (!value.ok()) {
        message(value.message);
        m_value->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    const BoxCheck yearsCheck = checkVarianceYears(years);
    if (!yearsCheck.ok()) {
        message(yearsCheck.message);
        m_years->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    std::optional<std::string> step = VarianceItem(value.valueText, years);
    if (!step) m_value->setFocus(Qt::OtherFocusReason);
    return step;
}

void VarianceForm::add() {
    const std::optional<std::string> step = stepFromBoxes();
    if (!step) return;
    if (m_list->count() >= kMaxSteps) {
        message(varmsg::kScheduleFull);
        m_value->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_list->addItem(qs(*step));
    OnEstimateChanged(m_ps);
    m_value->clear();
    m_value->setFocus(Qt::OtherFocusReason);
}

void VarianceForm::insert() {
    const std::optional<std::string> step = stepFromBoxes();
    if (!step) return;
    const int row = selectedRow();
    if (row < 0) {
        message(varmsg::kNoInsertPlace);
    } else if (m_list->count() >= kMaxSteps) {
        message(varmsg::kScheduleFull);
    } else {
        m_list->insertItem(row, qs(*step));
        OnEstimateChanged(m_ps);
        m_value->clear();
    }
    m_value->setFocus(Qt::OtherFocusReason);
}

void VarianceForm::replace() {
    const std::optional<std::string> step = stepFromBoxes();
    if (!step) return;
    const int row = selectedRow();
    if (row < 0) {
        message(varmsg::kNoReplaceItem);
    } else {
        delete m_list->takeItem(row);
        m_list->insertItem(row, qs(*step));
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        OnEstimateChanged(m_ps);
        m_value->clear();
    }
    m_value->setFocus(Qt::OtherFocusReason);
}

void VarianceForm::remove() {
    const int row = selectedRow();
    if (row < 0) {
        message(varmsg::kNoDeleteItem);
    } else {
        delete m_list->takeItem(row);
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        OnEstimateChanged(m_ps);
    }
    m_value->setFocus(Qt::OtherFocusReason);
}

void VarianceForm::clear() {
    m_list->clear();
    m_value->setFocus(Qt::OtherFocusReason);
    OnEstimateChanged(m_ps);
}

void VarianceForm::use() {
    if (m_list->count() == 0) {
        message(varmsg::kNothingToUse);
        m_value->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const std::string_view refusal = varianceUseRefusal(m_config, m_screen); !refusal.empty()) {
        message(refusal);
        m_save->setFocus(Qt::OtherFocusReason);
        return;
    }
    leave("use");
}

void VarianceForm::save() {
    if (m_list->count() == 0) {
        message(varmsg::kNothingToSave);
        m_value->setFocus(Qt::OtherFocusReason);
        return;
    }
    leave("save");
}

void VarianceForm::leave(std::string_view mode) {
    storeVarianceItems(m_ps.*m_config.planList, items());
    m_list->clear();
    m_ps.VarFormExit.assign(mode);
    m_leaving = true;
    close();
}

void VarianceForm::closeEvent(QCloseEvent* event) {
    // The close mode is shared by the four forms; a close this form did not ask for itself is
    // the close box, whatever another form's Use or Save left there.
    const std::string mode = m_leaving ? m_ps.VarFormExit : std::string();
    m_leaving = false;
    if (const std::optional<Box> focus = varianceClosed(m_config, m_screen, mode)) {
        m_screen.setFocus(*focus);
        m_mainWindow->activateWindow();
    }
    if (mode.empty() && m_list->count() > 0) {
        message(varmsg::kExitByButtons);
        m_use->setFocus(Qt::OtherFocusReason);
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace nestwise
