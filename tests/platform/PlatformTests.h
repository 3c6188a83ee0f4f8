// SPDX-License-Identifier: GPL-3.0-or-later
// The test classes of platform_tests, run one after another by main.cpp.
#pragma once

int runQtPrintSurfaceTest(int argc, char** argv);
int runQtCommonDialogTest(int argc, char** argv);
int runQtMessageBoxesTest(int argc, char** argv);
int runTestDoublesTest(int argc, char** argv);
int runPicturePlaybackTest(int argc, char** argv);
int runFileServicesTest(int argc, char** argv);
int runKeyGuardsTest(int argc, char** argv);
int runWindowRulesTest(int argc, char** argv);
int runWorkbookCheckTest(int argc, char** argv);
