// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog object whose save dialog is accepted with no name at all: what a window must answer
// when a dialog hands back an empty name without reporting a cancel. Every other dialog is
// cancelled.
#pragma once

#include "Services.h"

namespace nestwise::test {

class NamelessSaveDialog : public CommonDialog {
public:
    int saves = 0;
    DialogResult ShowSave() override {
        ++saves;
        FileName.clear();
        return DialogResult::Accepted;
    }
    DialogResult ShowOpen() override { return DialogResult::Cancelled; }
    DialogResult ShowPrinter(PrintSurface&) override { return DialogResult::Cancelled; }
    void ShowHelp() override {}
};

} // namespace nestwise::test
