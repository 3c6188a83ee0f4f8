// SPDX-License-Identifier: GPL-3.0-or-later
// The help file's topic numbers, for every window and every control that has a topic of its
// own; F1 asks the help viewer for the number of the control with the focus, and a window's
// number covers its controls without one. The numbers are the help file's anchors, so none may
// change, and they all live here so that no two windows can claim the same topic unawares.
#pragma once

namespace nestwise::helpcontext {

// The what-if table's window, table and buttons.
namespace whatif {
inline constexpr int kWindow = 950;
inline constexpr int kTable = 951;
inline constexpr int kCopy = 952;
inline constexpr int kPrint = 953;
} // namespace whatif

// The chance-of-lasting window and its controls.
namespace chance {
inline constexpr int kWindow = 960;
inline constexpr int kTrials = 961;
inline constexpr int kSpread = 962;
inline constexpr int kWithdrawal = 963;
inline constexpr int kSeed = 964;
inline constexpr int kSource = 965;
inline constexpr int kRun = 966;
inline constexpr int kResults = 967;
inline constexpr int kFan = 968;
inline constexpr int kTable = 969;
inline constexpr int kHistogram = 970;
inline constexpr int kPrint = 971;
inline constexpr int kRule = 972;     // the spending rule, the guardrails and the floor
inline constexpr int kIncome = 973;   // other monthly income, its start and its kind
inline constexpr int kMix = 974;      // stocks in the mix
inline constexpr int kCurve = 975;    // the chance curve
inline constexpr int kSpending = 976; // the spending by year
} // namespace chance

// The main screen's menu items, its entry boxes and its two lists.
namespace mainscreen {
inline constexpr int kNew = 30;
inline constexpr int kOpen = 40;
inline constexpr int kSave = 50;
inline constexpr int kSaveAs = 60;
inline constexpr int kPrint = 70;
inline constexpr int kExit = 80;
inline constexpr int kFullScreen = 90;
inline constexpr int kRequiredDeposit = 100;
inline constexpr int kExplainResults = 110;
inline constexpr int kSavingsReport = 120;
inline constexpr int kWithdrawalReport = 130;
// The Graphs menu's six items, in the order of the windows, 10 apart.
inline constexpr int kFirstGraph = 140;
inline constexpr int kGraphStep = 10;
inline constexpr int kVaryDeposits = 200;
inline constexpr int kVaryDepositIncreases = 210;
inline constexpr int kVaryInterest = 220;
inline constexpr int kVaryTaxes = 240;
inline constexpr int kPlanType = 250;
inline constexpr int kBalance = 260;
inline constexpr int kDeposit = 270;
inline constexpr int kFrequency = 280;
inline constexpr int kDepositIncrease = 290;
inline constexpr int kYears = 300;
inline constexpr int kCurrentBudget = 305;
inline constexpr int kRetirementBudget = 307;
inline constexpr int kInterest = 310;
inline constexpr int kInflation = 320;
inline constexpr int kTax = 330;
inline constexpr int kEndBalance = 340;
inline constexpr int kBuyingPower = 350;
inline constexpr int kRetirementYears = 370;
inline constexpr int kRetirementInterest = 380;
inline constexpr int kRetirementTax = 400;
inline constexpr int kFixedWithdrawal = 410;
inline constexpr int kVariableWithdrawal = 420;
inline constexpr int kWithdrawalBuyingPower = 500;
// The what-if item shares the what-if window's topic.
inline constexpr int kWhatIf = whatif::kWindow;
inline constexpr int kExportLedger = 955;
// The chance item shares the chance window's topic.
inline constexpr int kChance = chance::kWindow;
} // namespace mainscreen

// The four variance forms. A form's boxes, list and exit buttons follow its own number; the
// edit buttons have one topic each, shared by the four forms.
namespace variance {
inline constexpr int kDepositForm = 600;
inline constexpr int kDepositIncreaseForm = 610;
inline constexpr int kInterestForm = 620;
inline constexpr int kTaxForm = 630;
inline constexpr int kValueBox = 1;
inline constexpr int kYearsBox = 2;
inline constexpr int kList = 3;
inline constexpr int kUse = 4;
inline constexpr int kSave = 5;
inline constexpr int kAdd = 690;
inline constexpr int kInsert = 691;
inline constexpr int kReplace = 692;
inline constexpr int kDelete = 693;
inline constexpr int kClear = 694;
} // namespace variance

// The explanation window, its buttons and its document.
namespace explanation {
inline constexpr int kWindow = 650;
inline constexpr int kSave = 651;
inline constexpr int kPrint = 652;
inline constexpr int kDocument = 653;
} // namespace explanation

// The report window, its buttons and its list.
namespace report {
inline constexpr int kWindow = 700;
inline constexpr int kPrint = 710;
inline constexpr int kSave = 720;
inline constexpr int kAppend = 730;
inline constexpr int kWithdrawalReport = 740;
inline constexpr int kSavingsReport = 750;
inline constexpr int kList = 760;
} // namespace report

// The six graph windows: each window's own topic, in the order of the windows (which also
// covers its data boxes), and the topics of the controls all six share.
namespace graph {
inline constexpr int kFirstWindow = 770;
inline constexpr int kShow = 780;
inline constexpr int kSave = 781;
inline constexpr int kPrint = 782;
inline constexpr int kLineStyle = 783;  // opbPatterned, opbSolid
inline constexpr int kGridLines = 784;  // chbHorizontal, chbVertical
inline constexpr int kNavigation = 785; // Command3 .. Command7
inline constexpr int kChart = 786;      // Graph1 and its context menu
} // namespace graph

// The two budget worksheets. Box n (1 to 38) of a sheet has its window's number plus n.
namespace budget {
inline constexpr int kCurrentWindow = 800;
inline constexpr int kRetirementWindow = 900;
inline constexpr int kClear = 41;
inline constexpr int kApply = 42;
inline constexpr int kPrint = 43;
} // namespace budget

} // namespace nestwise::helpcontext
