// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's caption sizes kept from an earlier measurement: every group the main
// screen fits on this desktop has a kept size, and it is the size measuring the captions
// gives; a group in another font is measured, not given a kept size of the same captions.
#include "CaptionFitTable.h"
#include "Captions.h"
#include "Layout.h"
#include "WindowTest.h"

#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nestwise;
using nestwise::test::WindowTest;

class CaptionFitTest : public WindowTest {
    Q_OBJECT

    std::vector<CaptionFitRecord> fits;

    void beforeEach() override {
        fits.clear();
        logCaptionFits(&fits);
    }
    void afterEach() override { logCaptionFits(nullptr); }

    // A row of the kept fits for a group measured without one, to be added to the table.
    static QString row(const CaptionFitRecord& fit) {
        return QStringLiteral("    {R\"fit(%1)fit\", %2},\n")
            .arg(fit.key, QString::number(fit.measured, 'g', 17));
    }

private Q_SLOTS:
    void everyMainScreenFitIsKeptAsMeasured() {
        // The hint, the estimates' labels, the two lists and the results' labels.
        QVERIFY(!fits.empty());
        QString missing;
        for (const CaptionFitRecord& fit : fits) {
            if (!fit.kept) {
                missing += row(fit);
                continue;
            }
            QVERIFY2(*fit.kept == fit.measured,
                     qPrintable(QStringLiteral("kept %1, measured %2 for\n%3")
                                    .arg(*fit.kept)
                                    .arg(fit.measured)
                                    .arg(fit.key)));
        }
        if (missing.isEmpty()) return;
        // The rows are long, longer than a test message may be, so they go out whole.
        std::fputs(qPrintable(missing), stdout);
        // On the toolkit and screen the table was measured on, a group without a kept size is
        // a caption or room changed without its row; elsewhere (another Qt, another dpi) the
        // captions are measured as before, which is slower but right.
        const QString screen = fits.front().key.section(QLatin1Char('\n'), 0, 0);
        const auto kept = keptCaptionFits();
        const bool sameDesktop = std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
            return QString::fromUtf8(k.key).section(QLatin1Char('\n'), 0, 0) == screen;
        });
        if (!sameDesktop)
            QSKIP("no kept fits for this toolkit and screen; the rows printed above would "
                  "make start-up faster here");
        QFAIL("groups without a kept fit; put the rows printed above into "
              "platform/KeptCaptionFits.inc");
    }

    // The hint in the wide sans font, bold and large, in the room the main screen gives it:
    // the kept size of the hint in its narrow font would overflow, so the group is measured.
    void aGroupInAnotherFontIsMeasured() {
        const auto* hint = main->findChild<QLabel*>(QStringLiteral("Label4"));
        QVERIFY(hint);
        QLabel wide(hint->text());
        wide.setFont(layout::sansFont(12, true));
        QLabel same(hint->text());
        same.setFont(wide.font());
        const QSizeF room(hint->size());
        const double measured = measureCaptionFit({{&same, same.text(), room, true}});
        fits.clear();
        QCOMPARE(fitCaptions({{&wide, wide.text(), room, true}}), measured);
        QCOMPARE(wide.font().pointSizeF(), measured);
        QVERIFY(measured < hint->font().pointSizeF());
        QCOMPARE(fits.size(), 1u);
        QVERIFY(!fits.front().kept);
    }
};

QTEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
