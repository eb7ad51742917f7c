// Draws the program's picture, resources/images/logo.png (256 x 256): an open members'
// register inside a gold "C" on a blue tile. With a second argument it also draws the
// desktop icons, DIR/hicolor/NxN/apps/corvalesi.png, each drawn at its own size (not scaled
// from the big picture, so the small ones stay sharp). Build and run with
// scripts/genera_logo.sh.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
QImage disegna(int lato)
{
    QImage img(lato, lato, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lato / 256.0, lato / 256.0);

    // Tile.
    QLinearGradient fondo(0, 0, 0, 256);
    fondo.setColorAt(0, QColor(0x2b, 0x6c, 0xb0));
    fondo.setColorAt(1, QColor(0x14, 0x3d, 0x6b));
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    // Gold "C", open to the right.
    QPen oro(QColor(0xf2, 0xb7, 0x2e), 20, Qt::SolidLine, Qt::RoundCap);
    p.setPen(oro);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(40, 40, 176, 176), 40 * 16, 280 * 16);

    // Open register: two pages meeting at the spine, with ruled lines.
    QPainterPath sinistra;
    sinistra.moveTo(128, 104);
    sinistra.cubicTo(110, 92, 88, 90, 70, 96);
    sinistra.lineTo(70, 168);
    sinistra.cubicTo(88, 162, 110, 164, 128, 176);
    sinistra.closeSubpath();
    QPainterPath destra;
    destra.moveTo(128, 104);
    destra.cubicTo(146, 92, 168, 90, 186, 96);
    destra.lineTo(186, 168);
    destra.cubicTo(168, 162, 146, 164, 128, 176);
    destra.closeSubpath();
    p.setPen(QPen(QColor(0x0d, 0x2a, 0x4a), 3));
    p.setBrush(QColor(0xfb, 0xfb, 0xf6));
    p.drawPath(sinistra);
    p.setBrush(QColor(0xee, 0xf1, 0xf5));
    p.drawPath(destra);

    p.setPen(QPen(QColor(0x7a, 0x95, 0xb5), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 112 + i * 13;
        p.drawLine(QPointF(80, y), QPointF(118, y + 4));
        p.drawLine(QPointF(138, y + 4), QPointF(176, y));
    }
    // Bookmark ribbon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x32, 0x32));
    QPolygonF nastro;
    nastro << QPointF(160, 94) << QPointF(172, 93) << QPointF(172, 132) << QPointF(166, 125)
           << QPointF(160, 132);
    p.drawPolygon(nastro);
    p.end();
    return img;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString uscita =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images/logo.png");
    if (!disegna(256).save(uscita))
        return 1;
    if (argc > 2) {
        const QDir icone(QString::fromLocal8Bit(argv[2]));
        for (const int lato : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString sotto = QStringLiteral("hicolor/%1x%1/apps").arg(lato);
            if (!icone.mkpath(sotto) ||
                !disegna(lato).save(icone.filePath(sotto + QStringLiteral("/corvalesi.png"))))
                return 1;
        }
    }
    return 0;
}
