// SPDX-License-Identifier: GPL-3.0-or-later
// Playing a recorded graph into a rectangle: on a device at the picture's own resolution the
// result must be what Qt draws itself, at any scale, so nothing is lost on the way.
#include "PicturePlayback.h"
#include "PlatformTests.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QtTest>

namespace {

// Something like a graph: a frame, a clipped filled area, a line, labels in a point-size
// font (one of them turned), and a half-transparent marker.
QPicture graphPicture() {
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(10, 10, 180, 100);
    painter.save();
    painter.setClipRect(20, 20, 100, 60);
    painter.setBrush(QColor(0, 255, 255));
    painter.drawEllipse(QRectF(40, 30, 140, 90));
    painter.restore();
    const QPointF line[] = {{20, 100}, {60, 70}, {100, 80}, {180, 20}};
    painter.setPen(QPen(Qt::blue, 1.5));
    painter.drawPolyline(line, 4);
    QFont font(QStringLiteral("Liberation Sans"), 8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 125), QStringLiteral("Age 65"));
    painter.translate(8, 90);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), QStringLiteral("Balance"));
    painter.resetTransform();
    painter.setOpacity(0.5);
    painter.fillRect(QRectF(150, 60, 20, 20), Qt::red);
    painter.end();
    return picture;
}

QImage blankImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

class PicturePlaybackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesQtAtThePicturesResolution_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("same size") << 1.0;
        QTest::newRow("twice the size") << 2.0;
        QTest::newRow("smaller") << 0.75;
    }
    void matchesQtAtThePicturesResolution() {
        QFETCH(double, scale);
        const QPicture picture = graphPicture();
        const QRectF source = picture.boundingRect();
        const QSize size = (source.size() * scale).toSize() + QSize(20, 20);

        QImage expected = blankImage(size);
        {
            QPainter painter(&expected);
            painter.translate(10, 10);
            painter.scale(scale, scale);
            painter.translate(-source.topLeft());
            painter.drawPicture(0, 0, picture);
        }
        QImage played = blankImage(size);
        {
            QPainter painter(&played);
            nestwise::playPicture(painter, picture,
                                  QRectF(10, 10, source.width() * scale, source.height() * scale));
        }
        QCOMPARE(played, expected);
    }
};

int runPicturePlaybackTest(int argc, char** argv) {
    PicturePlaybackTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PicturePlaybackTest.moc"
