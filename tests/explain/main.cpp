// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the explanation tests inside a QGuiApplication: documents need the font database.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The test list is also read at build time, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
