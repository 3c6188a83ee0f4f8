// SPDX-License-Identifier: GPL-3.0-or-later
// The schedule logic of the variance forms without a window: the step format read back by the
// projection's own reading, the three box checks, and loading and storing the plan-state lists.
#include "VarianceSchedule.h"
#include "EngineText.h"
#include "Messages.h"
#include "Projections.h"

#include <QtTest>

using namespace nestwise;

namespace {

// What the savings projection makes of one step: its value as typed and its years.
struct ReadBack {
    // Value of the first schedule year, read from table[1]. It is filled even when no count of
    // years matched, so check years along with it.
    double value;
    // Stays at -1 when no count from 0 to kMaxYears is covered exactly. Every row here expects at
    // least one year, so a step that cannot be read back fails the caller's comparison.
    int years;
};
// Puts the step alone in the list and tries plan lengths until one fits. It reports through its
// return value and makes no checks itself, because the QtTest macros leave the calling function
// with a plain return and so belong in the void test functions.
ReadBack readBack(const std::string& item) {
    VarianceList list{};
    // Cells count from 1; the store test below expects cell 0 to stay empty.
    list[1] = item;
    YearTable table{};
    // Dollars are taken as they stand, so the deposit reading gives the value field itself;
    // the step's years are the years of saving that it covers exactly.
    int years = -1;
    // The search goes upwards and its condition ends it at the first match. For the step "7.5  3"
    // the lengths 0, 1 and 2 do not match, and y = 3 sets years and stops the loop.
    for (int y = 0; y <= kMaxYears && years < 0; ++y)
        if (ExpandVarianceList(list, Schedule::Deposit, y, table) == CoverResult::Exact) years = y;
    // The table is declared outside the loop, so after a match table[1] comes from the expansion
    // that fitted. Index 1 is the first year, which any step of one year or more covers.
    return {table[1], years};
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot without the suffix then runs once for each row. QFETCH finds columns by name and
// needs the same type that addColumn declared, so a column must be renamed or retyped in both
// slots.
class VarianceScheduleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A step is the value right-aligned in 15 characters, two blanks, then the years. "7.5" gets
    // 12 blanks in front and "1250.00" gets 8, which makes 15 each time. The expected items spell
    // out the padding because the projection reads the value by its position.
    void stepFormat_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("readValue");
        QTest::addColumn<int>("readYears");
        QTest::newRow("7.5 for 3 years") << "7.5"
                                         << "3" << QString(12, ' ') + "7.5  3" << 7.5 << 3;
        QTest::newRow("deposit with cents")
            << "1250.00"
            << "10" << QString(8, ' ') + "1250.00  10" << 1250.0 << 10;
        // All 15 characters of the value field are blank here, and the projection reads that as
        // 0.0 instead of rejecting the step.
        QTest::newRow("empty value is a zero step") << ""
                                                    << "4" << QString(15, ' ') + "  4" << 0.0 << 4;
        // The text of the years is not tidied: "05" stays in the item and is read back as 5.
        QTest::newRow("years kept as typed") << "8"
                                             << "05" << QString(14, ' ') + "8  05" << 8.0 << 5;
        // The item keeps "1.2.3" whole; only the reading stops at the second period and gives 1.2.
        // The percentage check lets such text through, so this reading decides what it is worth.
        QTest::newRow("two periods read up to the second")
            << "1.2.3"
            << "2" << QString(10, ' ') + "1.2.3  2" << 1.2 << 2;
        // Fifteen digits fill the field and leave no padding. The number is well below 2 to the
        // power 53, so a double holds it exactly and the comparison loses nothing.
        QTest::newRow("value filling the field") << "123456789012345"
                                                 << "1"
                                                 << "123456789012345  1" << 123456789012345.0 << 1;
    }
    void stepFormat() {
        QFETCH(QString, value);
        QFETCH(QString, years);
        QFETCH(QString, item);
        QFETCH(double, readValue);
        QFETCH(int, readYears);
        const std::optional<std::string> step =
            VarianceItem(value.toStdString(), years.toStdString());
        // QVERIFY returns from the slot when it fails, so the dereferences below are reached only
        // with a step present.
        QVERIFY(step);
        QCOMPARE(qs(*step), item);
        const ReadBack back = readBack(*step);
        QCOMPARE(back.value, readValue);
        QCOMPARE(back.years, readYears);
    }

    // Sixteen characters are one more than the value field holds. The result is an empty optional
    // and not a shortened value, so callers have to test it before they use it.
    void noStepFromAValueLongerThanItsField() { QVERIFY(!VarianceItem("1234567890123456", "1")); }

    // The valueText column is the cleaned amount that goes on into a step: the dollar sign, the
    // commas and a trailing period are gone. It is empty whenever a message is expected.
    void amountCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("valueText");
        const QString period = qs(msg::kPeriodPlacement), numeric = qs(msg::kNotNumeric),
                      large = qs(varmsg::kAmountTooLarge);
        QTest::newRow("dollars, commas, cents") << "$1,250.00"
                                                << ""
                                                << "1250.00";
        // After a period come either two decimals or none at all, so "12.5" is refused while "12."
        // and "12.50" style amounts such as "1250.00" pass.
        QTest::newRow("one decimal refused") << "12.5" << period << "";
        QTest::newRow("trailing period dropped") << "12."
                                                 << ""
                                                 << "12";
        QTest::newRow("cents alone") << ".50"
                                     << ""
                                     << ".50";
        QTest::newRow("empty passes") << ""
                                      << ""
                                      << "";
        QTest::newRow("dollar sign alone") << "$"
                                           << ""
                                           << "";
        QTest::newRow("eleven characters pass") << "$123,456.78"
                                                << ""
                                                << "123456.78";
        // The limit is 11 characters as typed, with the dollar sign and commas counted. Without
        // them this amount would be only 9 long. Its single decimal would also be refused, but the
        // length is reported first.
        QTest::newRow("twelve characters too large") << "$1,234,567.8" << large << "";
        QTest::newRow("length counts before anything else") << "abcdefghijkl" << large << "";
        QTest::newRow("three decimals") << "1.234" << period << "";
        QTest::newRow("period before a period") << "1.." << period << "";
        QTest::newRow("letters") << "12a" << numeric << "";
        QTest::newRow("minus sign") << "-5" << numeric << "";
        QTest::newRow("second dollar sign") << "$$5" << numeric << "";
        QTest::newRow("dollar sign after digits") << "5$" << numeric << "";
        // The text is judged from left to right. The period with one decimal is met before the
        // letters, so the message is about the period and not about the text being non-numeric.
        QTest::newRow("first failure ends the check") << "1.5xy" << period << "";
    }
    // A byte that continues a character with nothing to continue (a broken character) is
    // refused like any other character that is not part of an amount.
    void amountCheckRefusesAStrayByte() {
        // These texts bypass the data table on purpose: a QString column would replace the
        // malformed UTF-8 bytes on the way in, and the check would never see them. In "1\xBF.00"
        // the period also ends the hex escape, which would otherwise take in any hex digits that
        // follow.
        for (const std::string typed : {"12\x80", "\x80", "1\xBF.00", "$5\x80"}) {
            const BoxCheck check = checkVarianceAmount(typed);
            QCOMPARE(qs(check.message), qs(msg::kNotNumeric));
            QCOMPARE(qs(check.valueText), QString());
        }
    }
    void amountCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, valueText);
        const BoxCheck check = checkVarianceAmount(typed.toStdString());
        QCOMPARE(qs(check.message), message);
        QCOMPARE(qs(check.valueText), valueText);
        // A caution belongs to the percentage boxes; no amount in the table raises one, whether it
        // is accepted or refused.
        QVERIFY(!check.caution);
    }

    // A caution and a refusal are separate results. Below one percent the text is accepted with
    // the caution set, and an empty box gets neither. The kind travels through the table as an int
    // and is cast back in percentCheck.
    void percentCheck_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("caution");
        const QString numeric = qs(varmsg::kPercentNotNumeric);
        const int ydi = int(VarianceKind::DepositIncrease), in = int(VarianceKind::Interest),
                  tax = int(VarianceKind::Tax);
        QTest::newRow("half a percent: caution only") << in << ".5"
                                                      << "" << true;
        QTest::newRow("zero: caution only") << tax << "0"
                                            << "" << true;
        // A period without digits counts as zero, so it is treated like "0": accepted, with a
        // caution.
        QTest::newRow("a lone period: caution only") << ydi << "."
                                                     << "" << true;
        QTest::newRow("two periods pass") << in << "1.2.3"
                                          << "" << false;
        QTest::newRow("one percent, no caution") << in << "1"
                                                 << "" << false;
        // Only the length of the text limits a percentage, not its size: 250 passes, and so does a
        // number of nine digits.
        QTest::newRow("no upper bound") << in << "250"
                                        << "" << false;
        QTest::newRow("empty: no caution") << in << ""
                                           << "" << false;
        QTest::newRow("nine characters") << in << "123456789"
                                         << "" << false;
        // Ten characters are one too many for every percentage form, but each form words the
        // refusal in its own way, so the next rows repeat the text for the other kinds.
        QTest::newRow("ten characters, increase") << ydi << "1234567890"
                                                  << "Increase percentage is too large" << false;
        QTest::newRow("ten characters, interest")
            << in << "1234567890"
            << "Interest rate percentage is too large" << false;
        QTest::newRow("ten characters, tax") << tax << "1234567890"
                                             << "Income tax percentage is too large" << false;
        QTest::newRow("percent sign") << in << "5%" << numeric << false;
        QTest::newRow("minus") << in << "-3" << numeric << false;
        QTest::newRow("blank") << in << "5 " << numeric << false;
        QTest::newRow("comma") << in << "5,5" << numeric << false;
    }
    void percentCheck() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, caution);
        const VarianceConfig& config = varianceConfig(static_cast<VarianceKind>(kind));
        const BoxCheck check = checkVarianceValue(config, typed.toStdString());
        QCOMPARE(qs(check.message), message);
        QCOMPARE(check.caution, caution);
        // A percentage step takes the text exactly as typed.
        QCOMPARE(qs(check.valueText), check.ok() ? typed : QString());
    }

    // Two separate tests look at the same text. The box check judges how it is written, while the
    // missing test asks whether there are any years at all. "0" and an empty box pass the first
    // and are caught by the second, "-3" is the other way round, and "abc" fails both.
    void yearsCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("missing"); // what the edit commands' own test says
        const QString whole = qs(msg::kFullYearsOnly), invalid = qs(msg::kInvalidYears);
        QTest::newRow("empty") << ""
                               << "" << true;
        QTest::newRow("zero passes the box") << "0"
                                             << "" << true;
        QTest::newRow("one") << "1"
                             << "" << false;
        QTest::newRow("leading zero") << "05"
                                      << "" << false;
        QTest::newRow("ninety-nine") << "99"
                                     << "" << false;
        // A real fraction gets its own message. "5.0" and "10." below also contain a period, yet
        // they are refused as invalid years.
        QTest::newRow("fraction") << "2.5" << whole << false;
        QTest::newRow("letters") << "abc" << invalid << true;
        QTest::newRow("negative") << "-3" << invalid << false;
        QTest::newRow("a hundred") << "100" << invalid << false;
        QTest::newRow("trailing letters") << "5x" << invalid << false;
        // Each of these is a whole number the schedule would read back as another one.
        QTest::newRow("trailing period") << "10." << invalid << false;
        QTest::newRow("zero decimals") << "5.0" << invalid << false;
        QTest::newRow("exponent") << "1e1" << invalid << false;
    }
    void yearsCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, missing);
        const std::string text = typed.toStdString();
        QCOMPARE(qs(checkVarianceYears(text).message), message);
        QCOMPARE(varianceYearsMissing(text), missing);
        // Whatever the box lets through is read back by the projection as the same years.
        if (message.isEmpty() && !missing) {
            const std::optional<std::string> step = VarianceItem("1", text);
            QVERIFY(step);
            QCOMPARE(readBack(*step).years, typed.toInt());
        }
    }

    // A cell loads only if it is longer than the form's loadLength, which is 8 on the rate forms
    // and 15 on the deposit form. The rows sit on both sides of each limit. A real step has at
    // least 18 characters (15 + 2 + 1), so it loads on every form.
    void loadingStopsAtTheFirstShortCell_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("loaded");
        const QString step = QString(14, ' ') + "5  3";
        const int dep = int(VarianceKind::Deposit), in = int(VarianceKind::Interest);
        QTest::newRow("empty list") << in << QStringList{} << 0;
        QTest::newRow("three steps") << in << QStringList{step, step, step} << 3;
        // The third cell holds a good step but is not loaded, because loading ends at the gap and
        // does not skip it. A stored schedule must therefore have no empty cells between its
        // steps.
        QTest::newRow("an empty cell ends it") << in << QStringList{step, "", step} << 1;
        QTest::newRow("nine characters load on a rate form")
            << in << QStringList{"123456789", step} << 2;
        QTest::newRow("eight characters do not") << in << QStringList{"12345678", step} << 0;
        QTest::newRow("sixteen characters load on frmDep")
            << dep << QStringList{QString(16, 'x'), step} << 2;
        QTest::newRow("fifteen characters do not") << dep << QStringList{QString(15, 'x')} << 0;
    }
    void loadingStopsAtTheFirstShortCell() {
        QFETCH(int, kind);
        QFETCH(QStringList, cells);
        QFETCH(int, loaded);
        VarianceList list{};
        // Row entry 0 goes to cell 1. The cells after the last entry stay empty from the
        // initialisation, and that is what ends the loading.
        for (int i = 0; i < cells.size(); ++i)
            list[static_cast<std::size_t>(i + 1)] = cells[i].toStdString();
        const auto items =
            loadVarianceItems(list, varianceConfig(static_cast<VarianceKind>(kind)).loadLength);
        // The count is compared first, and a failure leaves the slot, so the loop below cannot
        // index past the end of items.
        QCOMPARE(int(items.size()), loaded);
        for (int i = 0; i < loaded; ++i)
            QCOMPARE(qs(items[static_cast<std::size_t>(i)]), cells[i]);
    }

    // Loading runs on to the first short cell, so steps left over from a longer schedule would be
    // taken as part of a shorter one stored over it. Two steps are stored over 99 old cells, and
    // cells 3 to 99 must come out empty.
    void storingEmptiesEveryCellFirst() {
        VarianceList list{};
        for (std::size_t c = 1; c <= 99; ++c)
            list[c] = "old";
        storeVarianceItems(list, {"a", "b"});
        QCOMPARE(list[1], std::string("a"));
        QCOMPARE(list[2], std::string("b"));
        // The cell number is passed as the failure text, since the loop would not otherwise show
        // which cell kept its old content.
        for (std::size_t c = 3; c <= 99; ++c)
            QVERIFY2(list[c].empty(), qPrintable(QString::number(c)));
        QVERIFY(list[0].empty());
    }

    // A full list has no empty cell to mark its end, so this covers loading that has to stop at
    // cell 99 by itself.
    void ninetyNineStepsFillEveryCellAndLoadAgain() {
        std::vector<std::string> steps;
        // Each value has one or two digits and fits its field, so VarianceItem is dereferenced
        // without a test. Step k has the value k and lasts one year, which makes every cell
        // different and exposes any shift.
        for (int k = 1; k <= 99; ++k)
            steps.push_back(*VarianceItem(std::to_string(k), "1"));
        VarianceList list{};
        storeVarianceItems(list, steps);
        for (std::size_t c = 1; c <= 99; ++c)
            QCOMPARE(list[c], steps[c - 1]);
        QCOMPARE(loadVarianceItems(list, 8), steps);
        YearTable table{};
        // Ninety-nine steps of one year cover 99 years exactly. Year 99 falls in the last step,
        // whose value is "99", and the interest reading divides by 100, hence 0.99. The deposit
        // reading used in readBack leaves values undivided.
        QCOMPARE(ExpandVarianceList(list, Schedule::Interest, 99, table), CoverResult::Exact);
        QCOMPARE(table[99], 0.99);
    }

    void everyFormHasItsOwnWords() {
        QStringList names, captions;
        for (VarianceKind kind : kVarianceKinds) {
            const VarianceConfig& c = varianceConfig(kind);
            // Guards the lookup itself: a configuration returned for the wrong kind would
            // otherwise show up only as wrong words or limits.
            QCOMPARE(c.kind, kind);
            names << qs(c.formName);
            captions << qs(c.caption);
            QCOMPARE(c.loadLength, kind == VarianceKind::Deposit ? 15u : 8u);
            QCOMPARE(c.amount, kind == VarianceKind::Deposit);
        }
        // The names are expected in the order of kVarianceKinds, so reordering that list breaks
        // this comparison. The parentheses keep the commas inside the braces from being taken as
        // separators between macro arguments.
        QCOMPARE(names, (QStringList{"frmDep", "frmYDI", "frmInt", "frmTax"}));
        QCOMPARE(captions,
                 (QStringList{"Deposit Variance Form", "Yearly Deposit Increase Variance Form",
                              "Interest Variance Form", "Income Tax Variance Form"}));
    }

    // Use refuses a schedule the main screen cannot take; the rows name the screen's state.
    void useRefusals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("ydi");
        QTest::addColumn<bool>("taxOpen");
        QTest::addColumn<QString>("refusal");
        const QString conflict = qs(msg::kDepositConflict);
        const int dep = int(VarianceKind::Deposit), ydi = int(VarianceKind::DepositIncrease),
                  tax = int(VarianceKind::Tax), in = int(VarianceKind::Interest);
        QTest::newRow("deposits alone") << dep << "200"
                                        << "" << true << "";
        QTest::newRow("deposits with an increase") << dep << "200"
                                                   << "4" << true << conflict;
        QTest::newRow("increases alone") << ydi << "200"
                                         << "" << true << "";
        QTest::newRow("increases with varied deposits") << ydi << "Varied"
                                                        << "" << true << conflict;
        QTest::newRow("taxes on a taxed plan") << tax << ""
                                               << "" << true << "";
        // The tax form goes by whether txtTax is enabled, not by its text. The interest row after
        // it shows that a disabled tax box does not hold back the other forms.
        QTest::newRow("taxes on a plan without them")
            << tax << ""
            << "" << false << qs(msg::kNoPreRetirementTax);
        QTest::newRow("interest on a plan without taxes") << in << ""
                                                          << "" << false << "";
    }
    void useRefusals() {
        QFETCH(int, kind);
        QFETCH(QString, dep);
        QFETCH(QString, ydi);
        QFETCH(bool, taxOpen);
        QFETCH(QString, refusal);
        PlanState ps;
        InMemoryScreen screen(ps);
        screen.setText(Box::txtDep, dep.toStdString());
        screen.setText(Box::txtYDI, ydi.toStdString());
        screen.setEnabled(Box::txtTax, taxOpen);
        const VarianceConfig& config = varianceConfig(static_cast<VarianceKind>(kind));
        QCOMPARE(qs(varianceUseRefusal(config, screen)), refusal);
    }

    // Closing a form: what its main-screen box reads afterwards and where the focus goes.
    void closing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("taxOpen");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("focus"); // "" for none
        const int dep = int(VarianceKind::Deposit), in = int(VarianceKind::Interest),
                  tax = int(VarianceKind::Tax);
        QTest::newRow("use deposits") << dep << "use" << true << "200"
                                      << "Varied"
                                      << "txtYrs";
        QTest::newRow("use interest, taxed") << in << "use" << true << "11"
                                             << "Varied"
                                             << "txtTax";
        // The focus normally goes from interest to txtTax. A disabled box cannot take it, so it
        // passes on to txtInf.
        QTest::newRow("use interest, untaxed") << in << "use" << false << "11"
                                               << "Varied"
                                               << "txtInf";
        QTest::newRow("use taxes") << tax << "use" << true << ""
                                   << "Varied"
                                   << "txtInf";
        QTest::newRow("save takes the marker out") << dep << "save" << true << "Varied"
                                                   << ""
                                                   << "txtDep";
        QTest::newRow("save keeps a value") << dep << "save" << true << "200"
                                            << "200"
                                            << "txtDep";
        // The form's own box is disabled, so there is nowhere to return to and no focus target is
        // given.
        QTest::newRow("save on a switched-off box") << tax << "save" << false << ""
                                                    << ""
                                                    << "";
        QTest::newRow("close box takes the marker out") << dep << "" << true << "Varied"
                                                        << ""
                                                        << "";
    }
    void closing() {
        QFETCH(int, kind);
        QFETCH(QString, mode);
        QFETCH(bool, taxOpen);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, focus);
        PlanState ps;
        InMemoryScreen screen(ps);
        const VarianceConfig& config = varianceConfig(static_cast<VarianceKind>(kind));
        // The state of the tax box has to be set before varianceClosed runs, because the choice of
        // focus depends on it. In the tax rows this is also the form's own box.
        screen.setEnabled(Box::txtTax, taxOpen);
        screen.setText(config.mainBox, before.toStdString());
        const std::optional<Box> target = varianceClosed(config, screen, mode.toStdString());
        QCOMPARE(qs(screen.text(config.mainBox)), after);
        // A missing target is turned into an empty string so that one text column can express both
        // a box name and no focus.
        QCOMPARE(target ? qs(boxName(*target)) : QString(), focus);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display; the screen used
// here is held in memory. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(VarianceScheduleTest)
#include "VarianceScheduleTest.moc"
