// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a test runs in its cleanup: every queued answer of a scripted double was used, and no
// dialog or question appeared that nothing expected.
#pragma once

#include <QTest>

#define NESTWISE_VERIFY_SCRIPT(script)                                                             \
    QVERIFY2((script).verifyAllUsed(), qPrintable((script).report()))
