// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up cost of the whole program: the real services and frmMain, shown, quitting at the
// first turn of the event loop.
#include "Run.h"

int main(int argc, char* argv[]) {
    return nestwise::runNestwise(argc, argv, nestwise::StartMode::QuitAtOnce);
}
