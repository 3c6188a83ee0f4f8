// SPDX-License-Identifier: GPL-3.0-or-later
// The four variance forms as a person uses them from the main screen: opening them from the
// menu, typing and leaving the boxes, the edit buttons, Use and Save, the close box, F1, and a
// schedule that F2 then follows.
#include "VarianceForm.h"
#include "EngineText.h"
#include "Projections.h"
#include "VarianceForms.h"
#include "WindowTest.h"
#include "frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace nestwise;
using nestwise::test::WindowTest;

namespace {

// A step as the list shows it.
QString step(const QString& value, const QString& years) {
    // The item is dereferenced unchecked, so value and years must be ones VarianceItem accepts.
    // The tests expect the value right-aligned in 15 places, then two spaces, then the years: "8"
    // and "5" give 14 spaces, "8", two spaces and "5".
    return qs(*VarianceItem(value.toStdString(), years.toStdString()));
}

// Reads a schedule the way the tests count it: steps start at cell 1, and the first empty cell
// ends them even when later cells hold text.
QStringList stepsOf(const VarianceList& list) {
    QStringList steps;
    for (std::size_t c = 1; c <= 99 && !list[c].empty(); ++c)
        steps << qs(list[c]);
    return steps;
}

// Replaces the whole schedule. Clearing the cells first keeps a longer earlier schedule from
// showing through behind a shorter new one. At most 99 steps may be passed, the range stepsOf()
// reads back.
void setSteps(VarianceList& list, const QStringList& steps) {
    for (std::string& cell : list)
        cell.clear();
    // Step i goes to cell i + 1, so cell 0 stays empty. An empty string among the steps leaves a
    // gap on purpose: {a, b, "", c} fills cells 1, 2 and 4.
    for (int i = 0; i < steps.size(); ++i)
        list[static_cast<std::size_t>(i + 1)] = steps[i].toStdString();
}

const VarianceKind kDep = VarianceKind::Deposit, kYdi = VarianceKind::DepositIncrease,
                   kInt = VarianceKind::Interest, kTax = VarianceKind::Tax;

} // namespace

// Lets a QVariant carry the kind, which the data columns and QFETCH need. The macro has to stand
// at global scope, ahead of the first addColumn<VarianceKind>.
Q_DECLARE_METATYPE(nestwise::VarianceKind)

class VarianceFormTest : public WindowTest {
    Q_OBJECT

    void install(frmMain& window) override { installVarianceForms(window.site()); }

    // Names the focused widget, or gives an empty string when no widget of the application has the
    // focus, as can happen while windows change. A comparison then fails with a readable text
    // instead of following a null pointer.
    QString focusName() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // Gives posted events a turn of the event loop, so that focus moves and what they set off are
    // finished before a test looks at the focus, the messages or the list.
    void settle() {
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
    // Goes through the combo box, so the window reacts to its change signals. findText() gives -1
    // for a text that is not in the list, which would leave nothing selected, so type must be one
    // of the list's entries.
    void choosePlanType(std::string_view type) {
        QComboBox* list = main->combo(Combo::comType);
        list->setCurrentIndex(list->findText(qs(type)));
    }

    // Chooses the form's item of the "&Variable Entries" menu and waits for the form.
    VarianceForm* open(VarianceKind kind) {
        // The tax form belongs to a plan with a pre-retirement tax. While the tax box is off, the
        // fully taxed type is chosen first; a test that has already switched the box on keeps its
        // own choice.
        if (kind == kTax && !main->box(Box::txtTax)->isEnabled()) choosePlanType(kFullyTaxed);
        main->action(qs(varianceConfig(kind).menuItem))->trigger();
        VarianceForm* form = openVarianceForm(*main, kind);
        // Waiting for the form to be the active window matters because focusName() and the
        // simulated input depend on it. A form that does not get there in time comes back as null,
        // which is why callers check the result at once.
        if (!form || !QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }))
            return nullptr;
        return form;
    }

    // Types into a box as a user would: click into it, select what is there, type.
    void type(QLineEdit* box, const QString& text) {
        // The click takes the focus from wherever it was, so a box left this way gets its check
        // here, before the new text is typed. If that check pulls the focus back, the keys still
        // reach this box, because they are sent to it directly.
        QTest::mouseClick(box, Qt::LeftButton);
        settle();
        // Selecting everything makes the new text replace the old. Typing an empty text would send
        // no key at all, so the selection is removed with Delete instead.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    // Leaves the focused widget by keyboard and waits, so that a refused check has had time to
    // bring the focus back. Some widget must have the focus when this is called.
    void tab() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    // Uses a real mouse click, not QPushButton::click(): the press moves the focus first, so the
    // box being left is checked before the command runs. Several tests depend on that order.
    void click(VarianceForm* form, const char* button) {
        auto* b = form->findChild<QPushButton*>(QString::fromLatin1(button));
        // In a helper, a failed QVERIFY2 records the failure and returns from the helper alone;
        // the calling test goes on to its next line.
        QVERIFY2(b, button);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // Asks the form for its button because the object name differs by form: cmbUseDep on the
    // deposit form, cmbUseAndSave on the others.
    void clickUse(VarianceForm* form) {
        QTest::mouseClick(form->useButton(), Qt::LeftButton);
        settle();
    }
    void clickSave(VarianceForm* form) {
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        settle();
    }
    // Adds a step through the boxes and the Add button.
    void addStep(VarianceForm* form, const QString& value, const QString& years) {
        // Both boxes are filled each time, years first, so the value box has the focus when Add is
        // clicked and its check runs as part of that click.
        type(form->yearsBox(), years);
        type(form->valueBox(), value);
        click(form, "cmbAdd");
    }
    void select(VarianceForm* form, int row) {
        QListWidget* list = form->listBox();
        // An item view receives its mouse input in the viewport, and visualItemRect() is measured
        // in viewport coordinates, so the click goes there. The row must exist, because item()
        // gives null for one outside the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        settle();
    }
    // The steps in the form's own list, top to bottom. This is the form's working copy; stepsOf()
    // reads the plan state, and the two may differ until Use or Save.
    QStringList listed(VarianceForm* form) { return q_list(form->items()); }
    static QStringList q_list(const std::vector<std::string>& items) {
        QStringList list;
        for (const std::string& item : items)
            list << qs(item);
        return list;
    }
    // Waits until the form has closed and is gone.
    bool closed(QPointer<VarianceForm> form) {
        // A QPointer turns null when its object is destroyed, so this waits for the deletion, up
        // to a second, and a form that is merely hidden does not pass. The caller needs its
        // QPointer before the click that closes the form, since a plain pointer would dangle
        // afterwards.
        return QTest::qWaitFor([&] { return form.isNull(); }, 1000);
    }

private Q_SLOTS:
    // Runs once ahead of the tests, so the kind is known to the meta type system before the first
    // data table uses it.
    void initTestCase() { qRegisterMetaType<VarianceKind>(); }

    // One row for each form, with the names, captions and places that differ between them.
    // Captions are compared character by character, so the small differences count: the increase
    // form's Use caption has no final period, and the tax form's sign has a leading space.
    void everyFormHasItsControls_data() {
        QTest::addColumn<VarianceKind>("kind");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("useName");
        QTest::addColumn<QString>("useCaption");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QString>("saveCaption");
        QTest::addColumn<QRect>("valuePlace"); // twips
        QTest::addColumn<QRect>("listPlace");
        QTest::addColumn<QRect>("clearPlace");
        QTest::addColumn<QString>("valueLabel"); // "$" or "%" beside the value box
        // Places are left, top, width and height. The value box of this row, 360, 2760, 1215, 285
        // in twips, is expected at 24, 184 with a size of 81 by 19 pixels.
        QTest::newRow("frmDep") << kDep << "txtVarDep"
                                << "lstDepsYrs"
                                << "cmbUseDep"
                                << "Use values in the calculations."
                                << "cmbOnlySaveDep"
                                << "Save values, but do not use them in the calculations."
                                << QRect(360, 2760, 1215, 285) << QRect(3360, 3000, 2655, 2985)
                                << QRect(2400, 4680, 735, 255) << "$";
        QTest::newRow("frmYDI") << kYdi << "txtVarValue"
                                << "lstVarData"
                                << "cmbUseAndSave"
                                << "Use values in the calculations"
                                << "cmbOnlySave"
                                << "Save values, but do not use them in the calculations."
                                << QRect(120, 2760, 855, 285) << QRect(3240, 3000, 2655, 2985)
                                << QRect(2280, 4680, 735, 255) << "%";
        QTest::newRow("frmInt") << kInt << "txtVarValue"
                                << "lstVarData"
                                << "cmbUseAndSave"
                                << "Use values in the calculations."
                                << "cmbOnlySave"
                                << "Save, but do not use values in the calculations."
                                << QRect(120, 2040, 855, 285) << QRect(3240, 2040, 2655, 3180)
                                << QRect(2280, 3960, 735, 255) << "%";
        QTest::newRow("frmTax") << kTax << "txtVarValue"
                                << "lstVarData"
                                << "cmbUseAndSave"
                                << "Use values in the calculations."
                                << "cmbOnlySave"
                                << "Save, but do not use values in the calculations."
                                << QRect(120, 1800, 855, 285) << QRect(3240, 1800, 2655, 3180)
                                << QRect(2280, 3720, 735, 255) << " %";
    }
    void everyFormHasItsControls() {
        QFETCH(VarianceKind, kind);
        QFETCH(QString, valueName);
        QFETCH(QString, listName);
        QFETCH(QString, useName);
        QFETCH(QString, useCaption);
        QFETCH(QString, saveName);
        QFETCH(QString, saveCaption);
        QFETCH(QRect, valuePlace);
        QFETCH(QRect, listPlace);
        QFETCH(QRect, clearPlace);
        QFETCH(QString, valueLabel);
        VarianceForm* form = open(kind);
        QVERIFY(form);
        QCOMPARE(form->objectName(), qs(varianceConfig(kind).formName));
        QCOMPARE(form->windowTitle(), qs(varianceConfig(kind).caption));
        // The form is a window of its own and still a child of the main window, so the main window
        // owns it and findChildren() on the main window can count the open forms.
        QVERIFY(form->isWindow());
        QCOMPARE(form->parentWidget(), main.get());
        QCOMPARE(form->palette().color(QPalette::Window), QColor(192, 192, 192));

        // Converts twips to pixels at 15 to the pixel. Adding 7 before the integer division rounds
        // to the nearest pixel: 735 becomes 742 / 15 = 49, and 285 becomes 292 / 15 = 19. Width
        // and height are converted by themselves, not taken from rounded edges.
        auto twips = [](const QRect& r) {
            return QRect((r.left() + 7) / 15, (r.top() + 7) / 15, (r.width() + 7) / 15,
                         (r.height() + 7) / 15);
        };
        auto* value = form->findChild<QLineEdit*>(valueName);
        auto* years = form->findChild<QLineEdit*>(QStringLiteral("txtNumYrs"));
        auto* list = form->findChild<QListWidget*>(listName);
        QVERIFY(value && years && list);
        // The box found by its object name must be the one the accessor returns, because the other
        // tests type through valueBox().
        QCOMPARE(value, form->valueBox());
        QCOMPARE(value->geometry(), twips(valuePlace));
        QCOMPARE(list->geometry(), twips(listPlace));
        for (QLineEdit* box : {value, years})
            QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), QColor(0, 255, 255));
        // The padding in front of the value is made of spaces, so the columns line up in a fixed
        // pitch font alone. QFontInfo reports the font really in use, which may be a substitute
        // for the one asked for.
        QVERIFY(QFontInfo(list->font()).fixedPitch());
        QCOMPARE(list->font().pointSizeF(), 9.75);

        // These names are the same on the four forms. They are looked up exactly as spelled,
        // cnbInsert included, here and in the tests that click the buttons.
        const std::pair<const char*, const char*> edits[] = {{"cmbAdd", "Add"},
                                                             {"cnbInsert", "Insert"},
                                                             {"cmbReplace", "Replace"},
                                                             {"cmbDelete", "Delete"},
                                                             {"cmbClear", "Clear"}};
        for (const auto& [name, caption] : edits) {
            auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY2(button, name);
            QCOMPARE(button->text(), QString::fromLatin1(caption));
            // 49 by 17 pixels is the 735 by 255 twips of the Clear button's place, and the other
            // edit buttons share that size.
            QCOMPARE(button->size(), QSize(49, 17));
        }
        QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("cmbClear"))->geometry(),
                 twips(clearPlace));
        auto* use = form->findChild<QPushButton*>(useName);
        auto* save = form->findChild<QPushButton*>(saveName);
        QVERIFY(use && save);
        QCOMPARE(use->text(), useCaption);
        QCOMPARE(save->text(), saveCaption);

        // Every control lies inside the window, and every caption fits its room.
        const QRect client = form->rect();
        // Direct children alone are compared, since their geometry is in the form's coordinates.
        // The inner widgets of the list box have theirs relative to the list.
        for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(client.contains(child->geometry()), qPrintable(child->objectName()));
        const QList<QLabel*> labels = form->findChildren<QLabel*>();
        QCOMPARE(labels.size(), int(varianceConfig(kind).labels.size()));
        // Children are found in the order they were added, so this expects the "$" or "%" sign to
        // be the last label of the form.
        QCOMPARE(labels.last()->text(), valueLabel);
        for (QLabel* label : labels) {
            // Measures the caption wrapped at the label's width with nearly unlimited height. A
            // text with too many lines then shows in the height, and a single word too long to
            // wrap shows in the width.
            const QRect need = QFontMetrics(label->font())
                                   .boundingRect(QRect(0, 0, label->width(), 10000),
                                                 Qt::TextWordWrap, label->text());
            QVERIFY2(need.height() <= label->height() && need.width() <= label->width(),
                     qPrintable(label->text()));
        }
    }

    void theMenuOpensOneInstanceOfEach() {
        VarianceForm* interest = open(kInt);
        QVERIFY(interest);
        // The main window comes to the front first. Otherwise the form would still be active, and
        // the second open() would succeed without proving that the menu raises it.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        // Chosen again while open: the same form comes to the front, its work kept.
        interest->listBox()->addItem(step("9", "1"));
        // The row was put straight into the list and is not in the plan state, so finding it again
        // shows that choosing the menu item a second time did not reload the form.
        QCOMPARE(open(kInt), interest);
        QCOMPARE(interest->listBox()->count(), 1);
        QCOMPARE(main->findChildren<VarianceForm*>().size(), 1);
        // Several forms may be open at once, each once.
        VarianceForm* deposits = open(kDep);
        QVERIFY(deposits && deposits != static_cast<QWidget*>(interest));
        QCOMPARE(main->findChildren<VarianceForm*>().size(), 2);
        // The menu resets the close mode before each opening.
        ps.VarFormExit = "use";
        // The form is already open here, so the reset is shown to happen at the menu choice itself
        // and not just when a form is created.
        QCOMPARE(open(kDep), deposits);
        QCOMPARE(ps.VarFormExit, std::string());
    }

    // Ten Tab presses pass the form's ten focusable controls and come back to the start, so the
    // first and last names are the same. The empty boxes are left on the way, and that must bring
    // up no message.
    void tabGoesThroughTheFormInOrder() {
        VarianceForm* form = open(kTax);
        QVERIFY(form);
        QStringList seen{focusName()};
        for (int i = 0; i < 10; ++i) {
            tab();
            seen << focusName();
        }
        QCOMPARE(seen, (QStringList{"txtVarValue", "txtNumYrs", "cmbAdd", "cnbInsert", "cmbReplace",
                                    "cmbDelete", "cmbClear", "lstVarData", "cmbUseAndSave",
                                    "cmbOnlySave", "txtVarValue"}));
        QVERIFY(messages.shown().isEmpty());
    }

    void openingLoadsThePlanStateList() {
        // The schedule has to be in place before the form opens, as it is loaded then. Cell 3 is
        // empty, so loading ends after two steps and the "7" step in cell 4 does not appear.
        setSteps(ps.IntVarList, {step("11", "5"), step("8", "3"), "", step("7", "2")});
        VarianceForm* form = open(kInt);
        QVERIFY(form);
        QCOMPARE(listed(form), (QStringList{step("11", "5"), step("8", "3")}));
        QVERIFY(form->listBox()->selectedItems().isEmpty());
        QVERIFY(form->valueBox()->text().isEmpty() && form->yearsBox()->text().isEmpty());
        QCOMPARE(focusName(), QStringLiteral("txtVarValue"));
    }

    // The expected focus tells the outcomes apart: after a refusal it is back in the box just
    // left, while accepted text and a mere caution let it go on to the next control.
    void leavingABoxChecksIt_data() {
        QTest::addColumn<VarianceKind>("kind");
        QTest::addColumn<bool>("valueBox"); // else the years box
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // "" when accepted silently
        QTest::addColumn<QString>("focusAfter");
        const QString period = qs(msg::kPeriodPlacement), caution = qs(varmsg::kBelowOnePercent);
        const QString whole = qs(msg::kFullYearsOnly), invalid = qs(msg::kInvalidYears);
        QTest::newRow("deposit with one decimal")
            << kDep << true << "12.5" << period << "txtVarDep";
        QTest::newRow("deposit in dollars") << kDep << true << "$1,250.00"
                                            << ""
                                            << "txtNumYrs";
        // The size limit is met by a whole number with no decimals, so the message can come from
        // the length alone and not from the placement of the period.
        QTest::newRow("deposit too long") << kDep << true << "123456789012"
                                          << "Deposit amount is too large"
                                          << "txtVarDep";
        // Half a percent may be meant, so the message is a caution: the focus still moves on to
        // the years box.
        QTest::newRow("half a percent warns and moves on")
            << kInt << true << ".5" << caution << "txtNumYrs";
        QTest::newRow("two periods") << kInt << true << "1.2.3"
                                     << ""
                                     << "txtNumYrs";
        QTest::newRow("rate letters") << kTax << true << "abc"
                                      << "Percentage is not numeric."
                                      << "txtVarValue";
        QTest::newRow("increase too long") << kYdi << true << "1234567890"
                                           << "Increase percentage is too large"
                                           << "txtVarValue";
        QTest::newRow("years fraction") << kInt << false << "2.5" << whole << "txtNumYrs";
        QTest::newRow("years letters") << kDep << false << "abc" << invalid << "txtNumYrs";
        QTest::newRow("years negative") << kYdi << false << "-3" << invalid << "txtNumYrs";
        QTest::newRow("years a hundred") << kTax << false << "100" << invalid << "txtNumYrs";
        // Zero years pass when the box is left. They are refused later, by the commands that make
        // a step, as noYearsMakesNoStep() shows.
        QTest::newRow("years zero") << kInt << false << "0"
                                    << ""
                                    << "cmbAdd";
    }
    void leavingABoxChecksIt() {
        QFETCH(VarianceKind, kind);
        QFETCH(bool, valueBox);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, focusAfter);
        VarianceForm* form = open(kind);
        QVERIFY(form);
        QLineEdit* box = valueBox ? form->valueBox() : form->yearsBox();
        // The other box stays empty, so the one message allowed can come from the box under test
        // alone.
        type(box, typed);
        tab();
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(focusName(), focusAfter);
        // The check leaves the text as typed, whether refused or accepted: "$1,250.00" keeps its
        // dollar sign and comma in the box, and they go when the step is made.
        QCOMPARE(box->text(), typed);
        QCOMPARE(form->listBox()->count(), 0);
    }

    void anotherWindowTakingTheFocusChecksNothing() {
        VarianceForm* form = open(kDep);
        QVERIFY(form);
        type(form->valueBox(), QStringLiteral("12.5"));
        // The events are handed to the box directly while it keeps the real focus. A switch to
        // another window or an opening popup is not the user leaving the box, so neither reason
        // may start the check.
        for (auto reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QCoreApplication::sendEvent(form->valueBox(), &out);
        }
        settle();
        QVERIFY(messages.shown().isEmpty());
        // The unchecked text still makes no step: the command checks it.
        type(form->yearsBox(), QStringLiteral("3"));
        // This message comes from the click into the years box inside type(), an ordinary way of
        // leaving the value box.
        QCOMPARE(messages.texts(), QStringList{qs(msg::kPeriodPlacement)});
        messages.clear();
        form->yearsBox()->setFocus(Qt::OtherFocusReason);
        // click() fires the button with no mouse press and no focus change, so the command meets
        // the bad text itself. The move to the years box and the command may bring one message
        // between them, not two.
        form->findChild<QPushButton*>(QStringLiteral("cmbAdd"))->click();
        QCOMPARE(messages.texts(), QStringList{qs(msg::kPeriodPlacement)});
        QCOMPARE(form->listBox()->count(), 0);
        QCOMPARE(focusName(), QStringLiteral("txtVarDep"));
    }

    // The items are spelled out instead of built with step(), so the layout itself is under test.
    // For "$1,250.00" the sign and comma go, leaving 7 characters, and 8 spaces fill the 15
    // places. The years follow as typed, "05" with its zero.
    void stepsAreMadeAsTheBoxesRead_data() {
        QTest::addColumn<VarianceKind>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("deposit in dollars")
            << kDep << "$1,250.00"
            << "3" << QString(8, ' ') + "1250.00  3" << QStringList{};
        QTest::newRow("deposit with a trailing period")
            << kDep << "12."
            << "2" << QString(13, ' ') + "12  2" << QStringList{};
        QTest::newRow("rate with a decimal") << kInt << "7.5"
                                             << "3" << QString(12, ' ') + "7.5  3" << QStringList{};
        QTest::newRow("half a percent")
            << kTax << ".5"
            << "1" << QString(13, ' ') + ".5  1" << QStringList{qs(varmsg::kBelowOnePercent)};
        // An empty value still makes a step, with 15 spaces in its place. Missing years are
        // refused, but a missing value is not.
        QTest::newRow("no value") << kYdi << ""
                                  << "4" << QString(15, ' ') + "  4" << QStringList{};
        QTest::newRow("years as typed") << kYdi << "2"
                                        << "05" << QString(14, ' ') + "2  05" << QStringList{};
    }
    void stepsAreMadeAsTheBoxesRead() {
        QFETCH(VarianceKind, kind);
        QFETCH(QString, value);
        QFETCH(QString, years);
        QFETCH(QString, item);
        QFETCH(QStringList, shown);
        VarianceForm* form = open(kind);
        QVERIFY(form);
        // Both flags are lowered first, so finding them raised afterwards proves that this Add did
        // it and not the opening of the form.
        ps.EstChanged = ps.RecalcNeeded = false;
        addStep(form, value, years);
        QCOMPARE(messages.texts(), shown);
        QCOMPARE(listed(form), QStringList{item});
        QVERIFY(ps.EstChanged && ps.RecalcNeeded);
        // After a step is made the value box is empty and focused while the years stay, so a run
        // of steps of equal length needs just the values typed.
        // insertAndReplaceWorkAtTheSelectedStep() and ninetyNineSteps() build on this.
        QCOMPARE(form->valueBox()->text(), QString());
        QCOMPARE(form->yearsBox()->text(), years);
        QCOMPARE(focusName(), form->valueBox()->objectName());
        // The plan state changes only when the form is left by Use or Save.
        QVERIFY(stepsOf(ps.*varianceConfig(kind).planList).isEmpty());
    }

    // Zero and an empty box are both tried, and between them the rows cover the four forms and the
    // three commands that make a step.
    void noYearsMakesNoStep_data() {
        QTest::addColumn<VarianceKind>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("years");
        QTest::newRow("deposit, add, zero") << kDep << "cmbAdd"
                                            << "0";
        QTest::newRow("increase, add, empty") << kYdi << "cmbAdd"
                                              << "";
        QTest::newRow("interest, insert, zero") << kInt << "cnbInsert"
                                                << "0";
        QTest::newRow("tax, replace, empty") << kTax << "cmbReplace"
                                             << "";
    }
    void noYearsMakesNoStep() {
        QFETCH(VarianceKind, kind);
        QFETCH(QString, command);
        QFETCH(QString, years);
        VarianceForm* form = open(kind);
        QVERIFY(form);
        // A selected step is provided so that Insert and Replace have a place to work at. The
        // refusal can then be about the years and not about a missing selection.
        form->listBox()->addItem(step("5", "1"));
        select(form, 0);
        type(form->yearsBox(), years);
        type(form->valueBox(), QStringLiteral("6"));
        ps.EstChanged = ps.RecalcNeeded = false;
        // The temporary byte array lives until the call has returned, so the pointer into it stays
        // valid for the whole of click().
        click(form, command.toLatin1().constData());
        QCOMPARE(messages.texts(), QStringList{qs(varianceConfig(kind).yearsMissing)});
        QCOMPARE(focusName(), QStringLiteral("txtNumYrs"));
        // A refused command keeps the typed value, the list and the flags as they were; the user
        // has just the years to fill in.
        QCOMPARE(form->valueBox()->text(), QStringLiteral("6"));
        QCOMPARE(listed(form), QStringList{step("5", "1")});
        QVERIFY(!ps.EstChanged && !ps.RecalcNeeded);
    }

    // Runs the editing commands one after another on the same list, so the expected rows of each
    // part are the starting point of the next. The flags are lowered before each command to show
    // that it raises them itself.
    void insertAndReplaceWorkAtTheSelectedStep() {
        VarianceForm* form = open(kInt);
        QVERIFY(form);
        addStep(form, QStringLiteral("1"), QStringLiteral("1"));
        addStep(form, QStringLiteral("2"), QStringLiteral("1"));
        addStep(form, QStringLiteral("3"), QStringLiteral("1"));
        QCOMPARE(listed(form), (QStringList{step("1", "1"), step("2", "1"), step("3", "1")}));

        select(form, 0);
        ps.EstChanged = ps.RecalcNeeded = false;
        // The years box still holds "1" from the last Add, which is why the inserted step reads 9
        // for 1 year. It goes in front of the selected row and pushes the others down.
        type(form->valueBox(), QStringLiteral("9"));
        click(form, "cnbInsert");
        QCOMPARE(listed(form),
                 (QStringList{step("9", "1"), step("1", "1"), step("2", "1"), step("3", "1")}));
        QVERIFY(ps.EstChanged && ps.RecalcNeeded);
        QCOMPARE(form->valueBox()->text(), QString());
        QCOMPARE(focusName(), QStringLiteral("txtVarValue"));

        // Row 2 is now the step with value 2, because the insertion moved it down by one.
        select(form, 2);
        ps.EstChanged = ps.RecalcNeeded = false;
        type(form->yearsBox(), QStringLiteral("4"));
        type(form->valueBox(), QStringLiteral("8"));
        click(form, "cmbReplace");
        QCOMPARE(listed(form),
                 (QStringList{step("9", "1"), step("1", "1"), step("8", "4"), step("3", "1")}));
        QVERIFY(ps.EstChanged && ps.RecalcNeeded);
        QCOMPARE(focusName(), QStringLiteral("txtVarValue"));

        select(form, 1);
        ps.EstChanged = ps.RecalcNeeded = false;
        type(form->valueBox(), QStringLiteral("still typed"));
        // Letters in the value box would be refused on leaving it and hold the click back.
        // Emptying the box again lets Delete through, which needs a selection but no value.
        form->valueBox()->clear();
        click(form, "cmbDelete");
        QCOMPARE(listed(form), (QStringList{step("9", "1"), step("8", "4"), step("3", "1")}));
        QVERIFY(ps.EstChanged && ps.RecalcNeeded);
        // No neighbouring step is selected after a deletion, so a second click on Delete has
        // nothing to remove.
        QVERIFY(form->listBox()->selectedItems().isEmpty());

        ps.EstChanged = ps.RecalcNeeded = false;
        click(form, "cmbClear");
        QCOMPARE(form->listBox()->count(), 0);
        QVERIFY(ps.EstChanged && ps.RecalcNeeded);
        QCOMPARE(focusName(), QStringLiteral("txtVarValue"));
        // Clear empties the list without asking first; a question would have been recorded here.
        QVERIFY(messages.shown().isEmpty());
    }

    void commandsWithoutASelection_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsValue");
        QTest::newRow("insert") << "cnbInsert" << qs(varmsg::kNoInsertPlace) << true;
        QTest::newRow("replace") << "cmbReplace" << qs(varmsg::kNoReplaceItem) << true;
        QTest::newRow("delete") << "cmbDelete" << qs(varmsg::kNoDeleteItem) << true;
    }
    void commandsWithoutASelection() {
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(bool, keepsValue);
        VarianceForm* form = open(kYdi);
        QVERIFY(form);
        // Adding a row does not select it, so the list has a step but the commands have no place
        // to work at. Years and value are both valid, which leaves the missing selection as the
        // sole reason to refuse.
        form->listBox()->addItem(step("3", "2"));
        type(form->yearsBox(), QStringLiteral("2"));
        type(form->valueBox(), QStringLiteral("5"));
        ps.EstChanged = ps.RecalcNeeded = false;
        click(form, command.toLatin1().constData());
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(listed(form), QStringList{step("3", "2")});
        QCOMPARE(form->valueBox()->text(), keepsValue ? QStringLiteral("5") : QString());
        QCOMPARE(focusName(), QStringLiteral("txtVarValue"));
        QVERIFY(!ps.EstChanged && !ps.RecalcNeeded);
        // The value kept is selected, so what the person types next replaces it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        // Without the selection the new key would have joined the old text, and the box would hold
        // both digits.
        QCOMPARE(form->valueBox()->text(), QStringLiteral("7"));
    }

    // Covers a click made straight from a box whose text is refused. The press takes the focus,
    // the box is checked and takes the focus back, and the command must then not run, or the user
    // would see a second message or an unwanted step.
    void aRefusedCheckHoldsTheClickBack() {
        VarianceForm* form = open(kDep);
        QVERIFY(form);
        type(form->yearsBox(), QStringLiteral("3"));
        type(form->valueBox(), QStringLiteral("12.5"));
        // Straight from the refused box onto Add: one message, no step.
        click(form, "cmbAdd");
        QCOMPARE(messages.texts(), QStringList{qs(msg::kPeriodPlacement)});
        QCOMPARE(form->listBox()->count(), 0);
        QCOMPARE(focusName(), QStringLiteral("txtVarDep"));
        QCOMPARE(form->valueBox()->text(), QStringLiteral("12.5"));
        // Mended, the next click goes through.
        messages.clear();
        type(form->valueBox(), QStringLiteral("12.50"));
        // The years box still holds "3" from the beginning, as the refused click changed neither
        // box.
        click(form, "cmbAdd");
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(listed(form), QStringList{step("12.50", "3")});

        // The same for the years box, and for a command that makes no step.
        type(form->yearsBox(), QStringLiteral("2.5"));
        // Selecting the row leaves the years box and brings up its message, which is cleared next.
        // With a step selected, Delete could do its work, so the unchanged count shows that it was
        // the check that held the click back.
        select(form, 0);
        messages.clear();
        form->yearsBox()->setFocus(Qt::OtherFocusReason);
        click(form, "cmbDelete");
        QCOMPARE(messages.texts(), QStringList{qs(msg::kFullYearsOnly)});
        QCOMPARE(form->listBox()->count(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtNumYrs"));
    }

    // The form has to tell a click held back by a check from later input. A press that is never
    // reported as released must not leave it in a state where the next check is skipped.
    void aPressWithoutAReleaseStopsNoLaterCheck() {
        VarianceForm* form = open(kDep);
        QVERIFY(form);
        type(form->valueBox(), QStringLiteral("5"));
        auto* add = form->findChild<QPushButton*>(QStringLiteral("cmbAdd"));
        // The press alone moves the focus off the value box; "5" is an acceptable deposit, so no
        // message comes of it.
        QTest::mousePress(add, Qt::LeftButton);
        {
            // The press ends without the button ever reporting a release.
            const QSignalBlocker silent(add);
            // Losing the focus makes a pressed button let go and emit its released signal. With
            // the signals blocked, the form does not hear of it. The block ends with the braces,
            // before the check that matters.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(add, &out);
            add->setDown(false);
            form->valueBox()->setFocus(Qt::OtherFocusReason);
        }
        // The text is typed without the helper, whose mouse click would add another press and
        // release to the sequence under test.
        form->valueBox()->selectAll();
        QTest::keyClicks(form->valueBox(), QStringLiteral("12.5"));
        tab();
        QCOMPARE(messages.texts(), QStringList{qs(msg::kPeriodPlacement)});
        QCOMPARE(focusName(), QStringLiteral("txtVarDep"));
        QCOMPARE(form->listBox()->count(), 0);
    }

    // The counterpart of the refused check: the text leads to a caution, yet the same click still
    // adds the step. One message is expected, so the command does not repeat the caution.
    void aCautionLetsTheClickThrough() {
        VarianceForm* form = open(kInt);
        QVERIFY(form);
        type(form->yearsBox(), QStringLiteral("2"));
        type(form->valueBox(), QStringLiteral(".5"));
        click(form, "cmbAdd");
        QCOMPARE(messages.texts(), QStringList{qs(varmsg::kBelowOnePercent)});
        QCOMPARE(listed(form), QStringList{step(".5", "2")});
    }

    void useOnTheDepositFormWantsNoIncrease() {
        VarianceForm* form = open(kDep);
        QVERIFY(form);
        addStep(form, QStringLiteral("200"), QStringLiteral("10"));
        // The main window starts with an increase of 4, so the conflict is there without any
        // setup. The other tests that use a deposit schedule empty this box first.
        QCOMPARE(main->box(Box::txtYDI)->text(), QStringLiteral("4"));
        clickUse(form);
        QCOMPARE(messages.texts(), QStringList{qs(msg::kDepositConflict)});
        // The focus goes to the Save button, the way out that is still possible while the increase
        // stands.
        QCOMPARE(focusName(), QStringLiteral("cmbOnlySaveDep"));
        QVERIFY(form->isVisible());
        QVERIFY(stepsOf(ps.DepVarList).isEmpty());

        // The conflict is judged when Use is clicked, not when the form opens: emptying the box
        // behind the open form is enough, and the step entered before is still in the list.
        main->box(Box::txtYDI)->clear();
        messages.clear();
        QPointer<VarianceForm> guard(form);
        clickUse(form);
        QVERIFY(messages.shown().isEmpty());
        QVERIFY(closed(guard));
        QCOMPARE(stepsOf(ps.DepVarList), QStringList{step("200", "10")});
        QCOMPARE(main->box(Box::txtDep)->text(), QStringLiteral("Varied"));
        QCOMPARE(ps.VarFormExit, std::string("use"));
        // The main window gets the focus back some time after the form has gone, so the comparison
        // is repeated until it holds or times out.
        QTRY_COMPARE(focusName(), QStringLiteral("txtYrs"));
    }

    void useOnTheIncreaseFormWantsNoVariedDeposits() {
        // The word "Varied" in the deposit box is what counts as varied deposits here. No deposit
        // schedule is stored for this test.
        main->box(Box::txtDep)->setText(QStringLiteral("Varied"));
        VarianceForm* form = open(kYdi);
        QVERIFY(form);
        addStep(form, QStringLiteral("3"), QStringLiteral("10"));
        clickUse(form);
        QCOMPARE(messages.texts(), QStringList{qs(msg::kDepositConflict)});
        QCOMPARE(focusName(), QStringLiteral("cmbOnlySave"));
        QVERIFY(stepsOf(ps.YdiVarList).isEmpty());
        // Save is still open to it.
        QPointer<VarianceForm> guard(form);
        clickSave(form);
        QVERIFY(closed(guard));
        QCOMPARE(stepsOf(ps.YdiVarList), QStringList{step("3", "10")});
    }

    void useAndSaveWantSteps_data() {
        QTest::addColumn<bool>("use");
        QTest::addColumn<QString>("message");
        QTest::newRow("use") << true << qs(varmsg::kNothingToUse);
        QTest::newRow("save") << false << qs(varmsg::kNothingToSave);
    }
    void useAndSaveWantSteps() {
        QFETCH(bool, use);
        QFETCH(QString, message);
        // The text is too malformed to load as a step, so the form opens with an empty list
        // although cell 1 is filled. That lets the test see whether a refused Use or Save touches
        // the stored cell.
        setSteps(ps.TaxVarList, {"short"}); // loads nothing
        VarianceForm* form = open(kTax);
        QVERIFY(form);
        use ? clickUse(form) : clickSave(form);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(focusName(), QStringLiteral("txtVarValue"));
        QVERIFY(form->isVisible());
        QCOMPARE(stepsOf(ps.TaxVarList), QStringList{"short"});
        // The mode is set to "use" or "save" by a leave that succeeds; after a refusal it is still
        // as the menu reset it.
        QCOMPARE(ps.VarFormExit, std::string());
    }

    // After interest the next entry depends on the plan type: the tax box when the plan is fully
    // taxed, otherwise the inflation box, as the tax box is off.
    void useMovesToTheNextEntry_data() {
        QTest::addColumn<VarianceKind>("kind");
        QTest::addColumn<QString>("planType");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("deposits") << kDep << qs(kTaxDeferred) << "txtYrs";
        QTest::newRow("increases") << kYdi << qs(kTaxDeferred) << "txtYrs";
        QTest::newRow("interest, fully taxed") << kInt << qs(kFullyTaxed) << "txtTax";
        QTest::newRow("interest, no pre-retirement tax") << kInt << qs(kNotTaxed) << "txtInf";
        QTest::newRow("tax") << kTax << qs(kFullyTaxed) << "txtInf";
    }
    void useMovesToTheNextEntry() {
        QFETCH(VarianceKind, kind);
        QFETCH(QString, planType);
        QFETCH(QString, focusAfter);
        choosePlanType(planType.toStdString());
        // The increase of 4 the window starts with would make Use refuse a deposit schedule.
        if (kind == kDep) main->box(Box::txtYDI)->clear();
        QPointer<VarianceForm> form = open(kind);
        QVERIFY(form);
        addStep(form, QStringLiteral("5"), QStringLiteral("20"));
        clickUse(form);
        QVERIFY(closed(form));
        const Box estimate = varianceConfig(kind).mainBox;
        QCOMPARE(main->box(estimate)->text(), QStringLiteral("Varied"));
        QCOMPARE(stepsOf(ps.*varianceConfig(kind).planList), QStringList{step("5", "20")});
        // The form is gone, but the main window may not be active yet, and until then the
        // application can have no focus widget to name.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QCOMPARE(focusName(), focusAfter);
        QVERIFY(messages.shown().isEmpty());
    }

    void saveKeepsTheScheduleButNotTheMarker() {
        main->box(Box::txtInt)->setText(QStringLiteral("Varied"));
        setSteps(ps.IntVarList, {step("11", "5")});
        QPointer<VarianceForm> form = open(kInt);
        QVERIFY(form);
        // The stored step was loaded when the form opened, so the new one joins it and Save writes
        // back both.
        addStep(form, QStringLiteral("8"), QStringLiteral("5"));
        clickSave(form);
        QVERIFY(closed(form));
        QCOMPARE(stepsOf(ps.IntVarList), (QStringList{step("11", "5"), step("8", "5")}));
        // "Varied" would make the plan follow the schedule, so Save takes it out of the box. The
        // focus then goes to that empty box, which needs a rate again.
        QCOMPARE(main->box(Box::txtInt)->text(), QString());
        QCOMPARE(ps.VarFormExit, std::string("save"));
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QCOMPARE(focusName(), QStringLiteral("txtInt"));
    }

    void closeBoxWithAnEmptyListKeepsThePlanState() {
        main->box(Box::txtInt)->setText(QStringLiteral("Varied"));
        setSteps(ps.IntVarList, {step("11", "5"), step("8", "5")});
        QPointer<VarianceForm> form = open(kInt);
        QVERIFY(form);
        // Clear empties the form's list alone. With no steps left the close box is accepted, and
        // the stored schedule survives because it is written by Use and Save.
        click(form, "cmbClear");
        form->close();
        QVERIFY(closed(form));
        QVERIFY(messages.shown().isEmpty());
        // The marker goes even though the schedule stays, so the plan state can hold steps that
        // the main screen does not use.
        QCOMPARE(main->box(Box::txtInt)->text(), QString());
        QCOMPARE(stepsOf(ps.IntVarList), (QStringList{step("11", "5"), step("8", "5")}));
        // Reopened, the form shows the earlier steps again.
        VarianceForm* again = open(kInt);
        QVERIFY(again);
        QCOMPARE(listed(again), (QStringList{step("11", "5"), step("8", "5")}));
    }

    void closeBoxWithStepsRefuses() {
        main->box(Box::txtInt)->setText(QStringLiteral("Varied"));
        setSteps(ps.IntVarList, {step("11", "5")});
        QPointer<VarianceForm> form = open(kInt);
        QVERIFY(form);
        // close() returns false when the form turns the close event down, which it does here
        // because the list still has a step.
        QVERIFY(!form->close());
        settle();
        QVERIFY(form && form->isVisible());
        QCOMPARE(messages.texts(), QStringList{qs(varmsg::kExitByButtons)});
        QCOMPARE(focusName(), QStringLiteral("cmbUseAndSave"));
        // The marker went already; Use writes it back.
        QCOMPARE(main->box(Box::txtInt)->text(), QString());
        // The refused close left the list as it was, so Use can still store the step and mark the
        // box.
        clickUse(form);
        QVERIFY(closed(form));
        QCOMPARE(main->box(Box::txtInt)->text(), QStringLiteral("Varied"));
        QCOMPARE(stepsOf(ps.IntVarList), QStringList{step("11", "5")});
    }

    void anotherFormsUseIsNoCloseModeForThisOne() {
        // The close mode is shared; a form closed by its close box after another form's Use
        // must not take that Use for its own.
        main->box(Box::txtYDI)->clear();
        QPointer<VarianceForm> deposits = open(kDep);
        QVERIFY(deposits);
        addStep(deposits, QStringLiteral("300"), QStringLiteral("5"));
        // Opening this form resets the shared mode, and its Use then sets it to "use" while the
        // deposit form is still open with a step.
        QPointer<VarianceForm> interest = open(kInt);
        QVERIFY(interest);
        addStep(interest, QStringLiteral("6"), QStringLiteral("5"));
        clickUse(interest);
        QVERIFY(closed(interest));
        QCOMPARE(ps.VarFormExit, std::string("use"));

        // Had the deposit form read the leftover "use" as its own, it would have closed without
        // the message.
        QVERIFY(!deposits->close());
        QCOMPARE(messages.texts(), QStringList{qs(varmsg::kExitByButtons)});
        click(deposits, "cmbClear");
        deposits->close();
        QVERIFY(closed(deposits));
        QCOMPARE(main->box(Box::txtDep)->text(), QString());
        QVERIFY(stepsOf(ps.DepVarList).isEmpty());
    }

    void noTaxScheduleIsUsedOnceThePlanHasNoTax() {
        choosePlanType(kFullyTaxed);
        QPointer<VarianceForm> form = open(kTax);
        QVERIFY(form);
        addStep(form, QStringLiteral("25"), QStringLiteral("10"));
        // The form was opened while the tax applied. Use has to look at the plan type again when
        // it is clicked, since the main window can change behind an open form.
        choosePlanType(kTaxDeferred); // while the form is open
        clickUse(form);
        QCOMPARE(messages.texts(), QStringList{qs(msg::kNoPreRetirementTax)});
        QCOMPARE(focusName(), QStringLiteral("cmbOnlySave"));
        // The refusal must not write "Varied" into a box that is switched off.
        QCOMPARE(main->box(Box::txtTax)->text(), QString());
        QVERIFY(stepsOf(ps.TaxVarList).isEmpty());
        // Save keeps it for later, and leaves the switched-off box alone.
        clickSave(form);
        QVERIFY(closed(form));
        QCOMPARE(stepsOf(ps.TaxVarList), QStringList{step("25", "10")});
        QCOMPARE(main->box(Box::txtTax)->text(), QString());
        QVERIFY(!main->box(Box::txtTax)->isEnabled());
    }

    void ninetyNineSteps() {
        QPointer<VarianceForm> form = open(kInt);
        QVERIFY(form);
        type(form->yearsBox(), QStringLiteral("1"));
        // Each Add empties the value box and keeps the years, so "1" is typed once and 99 steps of
        // one year follow, with values 1 to 99.
        for (int k = 1; k <= 99; ++k) {
            type(form->valueBox(), QString::number(k));
            click(form, "cmbAdd");
        }
        QCOMPARE(form->listBox()->count(), 99);
        QVERIFY(messages.shown().isEmpty());
        // A hundredth step is refused, by Add and by Insert alike.
        type(form->valueBox(), QStringLiteral("100"));
        click(form, "cmbAdd");
        // Selecting a row gives Insert a place to work at, so its refusal is about the full list
        // and not about a missing selection.
        select(form, 0);
        type(form->valueBox(), QStringLiteral("100"));
        click(form, "cnbInsert");
        QCOMPARE(messages.texts(),
                 (QStringList{qs(varmsg::kScheduleFull), qs(varmsg::kScheduleFull)}));
        QCOMPARE(form->listBox()->count(), 99);
        QCOMPARE(form->valueBox()->text(), QStringLiteral("100"));

        main->box(Box::txtInt)->clear();
        clickUse(form);
        QVERIFY(closed(form));
        // The whole range is compared because the last cells are where a wrong limit would show:
        // row 0 of the list belongs in cell 1 and row 98 in cell 99.
        for (std::size_t c = 1; c <= 99; ++c)
            QCOMPARE(qs(ps.IntVarList[c]), step(QString::number(c), "1"));
        VarianceForm* again = open(kInt);
        QVERIFY(again);
        QCOMPARE(again->listBox()->count(), 99);
        QCOMPARE(again->listBox()->item(98)->text(), step("99", "1"));
    }

    // Follows one schedule from the form through the projections, the estimates file and back. The
    // expected figures come from the engine run apart from the window, so the window has to pass
    // the schedule on unchanged.
    void f2FollowsTheInterestSchedule() {
        // The worked plan, ten years of saving, interest 11 % for five years and then 8 %.
        const std::pair<Box, const char*> entries[] = {{Box::txtBal, "10000"},
                                                       {Box::txtDep, "200"},
                                                       {Box::txtYrs, "10"},
                                                       {Box::txtRYrs, "25"}};
        for (const auto& [box, text] : entries)
            main->box(box)->setText(QString::fromLatin1(text));
        QPointer<VarianceForm> form = open(kInt);
        QVERIFY(form);
        addStep(form, QStringLiteral("11"), QStringLiteral("5"));
        addStep(form, QStringLiteral("8"), QStringLiteral("5"));
        clickUse(form);
        QVERIFY(closed(form));
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        QCOMPARE(main->box(Box::txtInt)->text(), QStringLiteral("Varied"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        settle();
        QVERIFY(messages.shown().isEmpty());

        // The engine on the same estimates with the schedule set directly.
        PlanState expected;
        // A plan state of its own, separate from the window's, so nothing the window computed can
        // leak into the expected figures.
        InitPlanState(expected);
        InMemoryScreen screen(expected);
        for (const auto& [box, text] : entries)
            screen.setText(box, text);
        // The boxes not set by this test are copied from the window, so both sides compute the
        // same plan. txtInt brings over "Varied", which sends the engine to the schedule cells.
        for (Box box : {Box::txtYDI, Box::txtInt, Box::txtInf, Box::txtRInt, Box::txtRTax})
            screen.setText(box, main->box(box)->text().toStdString());
        // Written as plain text in the stored layout, 13 spaces before "11" and 14 before "8", so
        // the comparison does not rest on the form's own way of making steps.
        expected.IntVarList[1] = "             11  5";
        expected.IntVarList[2] = "              8  5";
        ComputeSavings(expected, screen);
        // An empty prompt means the engine had no complaint. Without this check, two sides that
        // both stopped early could agree on figures that were not computed.
        QVERIFY(expected.Prompt.empty());
        ComputeWithdrawals(expected, screen);
        QVERIFY(expected.Prompt.empty());
        QCOMPARE(ps.EndBal, expected.EndBal);
        QCOMPARE(ps.TrueWorth, expected.TrueWorth);
        QCOMPARE(ps.FxdWdr, expected.FxdWdr);
        QCOMPARE(ps.VarWdr, expected.VarWdr);
        for (Box box :
             {Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr, Box::txtTrueWdr})
            QCOMPARE(main->box(box)->text(), qs(screen.text(box)));
        // The yearly rates are fractions: years 1 to 5 take 11 % from the first step, and years 6
        // to 10 take 8 % from the second. Doubles are compared with a small tolerance by QCOMPARE.
        for (std::size_t y = 1; y <= 10; ++y)
            QCOMPARE(ps.IntYr[y], y <= 5 ? 0.11 : 0.08);

        // The estimates file keeps the schedule: save, start anew, open, and F2 again.
        QTemporaryDir dir;
        // The name is given without an extension and opened below as varied.rpe, so saving has to
        // add it. The answer must be queued before the action runs, as the action asks for the
        // name at once.
        dialogs.nextSaveReturns(dir.filePath(QStringLiteral("varied")));
        main->action(QStringLiteral("save"))->trigger();
        main->action(QStringLiteral("New"))->trigger();
        // New has emptied the schedule and put the fixed 11 back, so whatever is found after
        // opening the file can have come from the file alone.
        QVERIFY(ps.IntVarList[1].empty());
        QCOMPARE(main->box(Box::txtInt)->text(), QStringLiteral("11"));
        dialogs.nextOpenReturns(dir.filePath(QStringLiteral("varied.rpe")));
        main->action(QStringLiteral("Open"))->trigger();
        QCOMPARE(main->box(Box::txtInt)->text(), QStringLiteral("Varied"));
        QCOMPARE(ps.IntVarList[1], expected.IntVarList[1]);
        QCOMPARE(ps.IntVarList[2], expected.IntVarList[2]);
        // Two steps were saved, so the third cell must be empty; a filled one would lengthen the
        // schedule.
        QVERIFY(ps.IntVarList[3].empty());
        main->computeBothProjections();
        QCOMPARE(ps.EndBal, expected.EndBal);
        QCOMPARE(main->box(Box::txtVarWdr)->text(), qs(screen.text(Box::txtVarWdr)));
        VarianceForm* reopened = open(kInt);
        QVERIFY(reopened);
        QCOMPARE(reopened->listBox()->count(), 2);

        // The schedule makes a difference: a fixed 11 % gives more.
        main->box(Box::txtInt)->setText(QStringLiteral("11"));
        // The schedule cells are still filled at this point. The number in the box now decides, so
        // the projection runs at 11 % throughout and must end above the one that drops to 8 %
        // after five years.
        main->computeBothProjections();
        QVERIFY(ps.EndBal > expected.EndBal);
        QVERIFY(messages.shown().isEmpty());
    }

    void f1OpensTheTopicOfEveryControl_data() {
        QTest::addColumn<VarianceKind>("kind");
        // The rows come from the list of kinds itself, so a kind added there is tested here
        // without a new row.
        for (VarianceKind kind : kVarianceKinds)
            QTest::newRow(varianceConfig(kind).formName.data()) << kind;
    }
    void f1OpensTheTopicOfEveryControl() {
        QFETCH(VarianceKind, kind);
        const VarianceConfig& config = varianceConfig(kind);
        VarianceForm* form = open(kind);
        QVERIFY(form);
        // The base is the form's own topic. The next five numbers belong to the controls named in
        // its configuration, while the edit buttons share 690 to 694 across the forms.
        const int base = config.helpBase;
        const std::pair<QString, int> topics[] = {{qs(config.valueBoxName), base + 1},
                                                  {"txtNumYrs", base + 2},
                                                  {qs(config.listName), base + 3},
                                                  {qs(config.useName), base + 4},
                                                  {qs(config.saveName), base + 5},
                                                  {"cmbAdd", 690},
                                                  {"cnbInsert", 691},
                                                  {"cmbReplace", 692},
                                                  {"cmbDelete", 693},
                                                  {"cmbClear", 694}};
        QFile help(QStringLiteral(NESTWISE_HELP_DIR "/300-variance.html"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(help.readAll());
        // No control asks for the base topic in this test, so its anchor in the help page is
        // checked separately.
        QVERIFY(html.contains(QStringLiteral("<a name=\"%1\"></a>").arg(base)));
        int focusable = 0;
        for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            focusable += w->focusPolicy() != Qt::NoFocus ? 1 : 0;
        // Guards the table above: a control added to the form that can take the focus makes this
        // count differ until it gets a topic of its own.
        QCOMPARE(focusable, int(std::size(topics)));
        for (const auto& [name, context] : topics) {
            auto* control = form->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            // The control gets the focus first, as a user would have it when pressing F1. The
            // boxes are empty, so leaving them on the way brings no message.
            control->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(control, Qt::Key_F1);
            QVERIFY(!dialogs.helpRequests().isEmpty());
            // The latest request must carry this control's number. The numbers in the table
            // differ, so a request left over from the control before does not pass.
            QCOMPARE(dialogs.helpRequests().last(),
                     (test::HelpRequest{QStringLiteral("Nestwise.Hlp"), 1, context}));
            // Asking for the right number is not enough: the page must also have an anchor for it,
            // or the help would open with no topic to show.
            QVERIFY2(html.contains(QStringLiteral("<a name=\"%1\"></a>").arg(context)),
                     qPrintable(name));
        }
        QVERIFY(messages.shown().isEmpty());
    }
};

// Provides main() with the application object that widgets need. The class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(VarianceFormTest)
#include "VarianceFormTest.moc"
