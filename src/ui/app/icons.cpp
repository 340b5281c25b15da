#include "ui/app/icons.hpp"

#include <QPainter>
#include <QPainterPath>

namespace uc::ui::icons {

namespace {

const QColor Blue(30, 90, 160);
const QColor Grey(110, 110, 110);
const QColor Green(40, 140, 70);
const QColor Red(190, 40, 40);

void drawDocument(QPainter& p, int s, const QColor& c) {
    QPainterPath path;
    path.moveTo(s * 0.22, s * 0.1);
    path.lineTo(s * 0.62, s * 0.1);
    path.lineTo(s * 0.8, s * 0.28);
    path.lineTo(s * 0.8, s * 0.9);
    path.lineTo(s * 0.22, s * 0.9);
    path.closeSubpath();
    p.setPen(QPen(c, s / 16.0));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

} // namespace

QIcon icon(Kind kind, int s) {
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = s / 12.0;
    switch (kind) {
    case Kind::Info:
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(s * 0.44, s * 0.22, s * 0.12, s * 0.12));
        p.drawRect(QRectF(s * 0.44, s * 0.4, s * 0.12, s * 0.38));
        break;
    case Kind::Options:
        p.setPen(QPen(Grey, w * 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(s / 2.0, s / 2.0);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, s * 0.28), QPointF(0, s * 0.42));
            p.restore();
        }
        p.setBrush(Grey);
        p.drawEllipse(QPointF(s / 2.0, s / 2.0), s * 0.26, s * 0.26);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s / 2.0, s / 2.0), s * 0.1, s * 0.1);
        break;
    case Kind::Close:
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
        p.setPen(QPen(Qt::white, w * 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
        break;
    case Kind::New:
        drawDocument(p, s, Blue);
        p.setPen(QPen(Green, w * 1.2));
        p.drawLine(QPointF(s * 0.51, s * 0.4), QPointF(s * 0.51, s * 0.76));
        p.drawLine(QPointF(s * 0.33, s * 0.58), QPointF(s * 0.69, s * 0.58));
        break;
    case Kind::Open:
        p.setPen(QPen(QColor(160, 120, 20), w));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.55));
        p.drawRect(QRectF(s * 0.1, s * 0.2, s * 0.3, s * 0.1));
        break;
    case Kind::Communication:
        p.setPen(QPen(Blue, w));
        p.setBrush(QColor(200, 220, 245));
        p.drawRect(QRectF(s * 0.1, s * 0.15, s * 0.8, s * 0.5));
        p.drawLine(QPointF(s * 0.5, s * 0.65), QPointF(s * 0.5, s * 0.85));
        p.drawLine(QPointF(s * 0.25, s * 0.85), QPointF(s * 0.75, s * 0.85));
        break;
    case Kind::SnmpAccess:
        p.setPen(QPen(Grey, w * 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.1, s * 0.15, s * 0.8, s * 0.7));
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(s * 0.1, s * (0.15 + 0.175 * i)), QPointF(s * 0.9, s * (0.15 + 0.175 * i)));
        p.drawLine(QPointF(s * 0.35, s * 0.15), QPointF(s * 0.35, s * 0.85));
        break;
    case Kind::ProfinetXml:
        drawDocument(p, s, Green);
        p.setPen(QPen(Green, w));
        p.setFont(QFont(QStringLiteral("Sans"), s / 5, QFont::Bold));
        p.drawText(QRectF(0, s * 0.35, s, s * 0.5), Qt::AlignCenter, QStringLiteral("<>"));
        break;
    case Kind::SnmpMib:
        drawDocument(p, s, Blue);
        p.setPen(QPen(Blue, w * 0.8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(s * 0.32, s * (0.45 + 0.13 * i)), QPointF(s * 0.7, s * (0.45 + 0.13 * i)));
        break;
    case Kind::Update:
        p.setPen(QPen(Green, w * 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.5, s * 0.12), QPointF(s * 0.5, s * 0.65));
        p.drawLine(QPointF(s * 0.3, s * 0.45), QPointF(s * 0.5, s * 0.65));
        p.drawLine(QPointF(s * 0.7, s * 0.45), QPointF(s * 0.5, s * 0.65));
        p.setPen(QPen(Grey, w));
        p.drawRect(QRectF(s * 0.15, s * 0.72, s * 0.7, s * 0.16));
        break;
    case Kind::Collapse:
    case Kind::Expand: {
        p.setPen(QPen(Grey, w * 1.2, Qt::SolidLine, Qt::RoundCap));
        const qreal y0 = kind == Kind::Collapse ? 0.62 : 0.38;
        const qreal y1 = kind == Kind::Collapse ? 0.38 : 0.62;
        p.drawLine(QPointF(s * 0.25, s * y0), QPointF(s * 0.5, s * y1));
        p.drawLine(QPointF(s * 0.5, s * y1), QPointF(s * 0.75, s * y0));
        break;
    }
    }
    return QIcon(pm);
}

QPixmap makerLogo(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(2, 2, height - 4, height - 4), 6, 6);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Sans"), height / 2, QFont::Bold));
    p.drawText(QRectF(2, 2, height - 4, height - 4), Qt::AlignCenter, QStringLiteral("K"));
    p.setPen(Blue);
    p.setFont(QFont(QStringLiteral("Sans"), height / 3, QFont::Bold));
    p.drawText(QRectF(height + 4, 0, width - height - 4, height), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Korvan"));
    return pm;
}

} // namespace uc::ui::icons
