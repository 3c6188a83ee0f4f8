// SPDX-License-Identifier: GPL-3.0-or-later
// The chance of lasting without a window: --chance with an estimates file prints the chance,
// the sustainable withdrawals and the per-year percentiles as CSV, with the exit statuses of
// --report. No display is needed.
#pragma once

class QCommandLineParser;

namespace nestwise {

// Adds --chance and its settings to the program's options.
void describeChanceOptions(QCommandLineParser& parser);

// Runs the trials for the one estimates file named and prints their CSV; the exit status.
int printChance(const QCommandLineParser& parser);

} // namespace nestwise
