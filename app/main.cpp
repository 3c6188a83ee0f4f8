// SPDX-License-Identifier: GPL-3.0-or-later
// The Nestwise executable.
#include "Run.h"

int main(int argc, char* argv[]) {
    return nestwise::runNestwise(argc, argv);
}
