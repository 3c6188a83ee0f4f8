// SPDX-License-Identifier: GPL-3.0-or-later
// The chance of lasting without a window: --chance with an estimates file prints the chance,
// the sustainable withdrawals and the per-year percentiles as CSV (or writes them as a
// workbook), with the exit statuses of --report. No display is needed.
#pragma once

class QCommandLineParser;
class QString;

namespace nestwise {

// Adds --chance and its settings to the program's options.
void describeChanceOptions(QCommandLineParser& parser);

// The settings that mean something only with --chance.
inline constexpr const char* kChanceSettings[] = {
    "trials",         "seed",           "sd-saving",    "sd-retirement",
    "sd-inflation",   "history",        "every-start",  "bootstrap",
    "withdrawal",     "fixed",          "stocks",       "stocks-retirement",
    "income",         "income-from",    "income-fixed", "rule",
    "guardrail-band", "guardrail-step", "curve"};

// A usage error: "Nestwise: " and the text, then the usage line of the options; status 1.
int refuseUsage(const QCommandLineParser& parser, const QString& text);

// Runs the trials for the one estimates file named and prints their CSV, or writes their
// workbook with --xlsx; the exit status.
int printChance(const QCommandLineParser& parser);

} // namespace nestwise
