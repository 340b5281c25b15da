/*
 * Draws the application's pictures from SVG resources. SvgIconEngine renders a source at each
 * requested device size through fitted and render, and keeps each result in the global
 * QPixmapCache under a key of source, size and mode. Disabled and selected forms are derived from
 * the normal one by the current style. PictureStyle swaps these icons in for the message-box and
 * dialog-button standard icons. pictureFile renders a file on disk for a given logical size and
 * pixel ratio.
 */
#include "ui/app/icons.hpp"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace uc::ui::icons {

namespace {

// pictureFile refuses files larger than this, 1 MiB, before reading them.
constexpr qint64 Max_Picture_Bytes = 1024 * 1024;

// `box` filled by a picture of `natural` proportions, centred.
QRectF fitted(QSizeF natural, QSize box) {
    // An empty natural size takes the whole box. Otherwise, for example, a 100×50 drawing in a
    // 32×32 box scales to 32×16 and is placed at (0, 8).
    if (natural.isEmpty())
        return QRectF(QPointF(0, 0), box);
    const QSizeF s = natural.scaled(box, Qt::KeepAspectRatio);
    return QRectF(QPointF((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s);
}

// Renders `renderer` into an image of `pixels` device pixels; background transparent unless given.
QImage render(QSvgRenderer& renderer, QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&p, fitted(renderer.defaultSize(), pixels));
    return image;
}

// An SVG resource rendered at each device size it is asked for, once per size and mode.
class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QString source) : m_source(std::move(source)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.isEmpty())
            return {};
        // The state is not part of the key, so the on and off states share one pixmap.
        const QString cacheKey = QStringLiteral("uc51820-svg:%1:%2x%3:%4")
                                     .arg(m_source)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(cacheKey, &pm))
            return pm;
        // The derived modes recurse for the Normal pixmap, which is cached under its own key. The
        // application style then greys or tints it using the application palette.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            const QPixmap normal = pixmap(size, QIcon::Normal, state);
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, normal, &option);
        } else {
            // A renderer is built from the resource path only on a cache miss.
            QSvgRenderer renderer(m_source);
            pm = QPixmap::fromImage(render(renderer, size));
        }
        QPixmapCache::insert(cacheKey, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // A painter without a device falls back to a ratio of 1. For example, a 16×16 rect at
        // ratio 1.5 asks for a 24×24 pixmap, whose ratio is then set so it draws back into 16×16
        // logical pixels.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : qreal(1);
        QPixmap pm = pixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    // Any size can be rendered, so the asked size is returned unchanged.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgIconEngine(m_source); }
    QString key() const override { return QStringLiteral("uc51820-svg"); }

private:
    QString m_source;
};

class PictureStyle final : public QProxyStyle {
public:
    explicit PictureStyle(const QString& base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only these message-box and dialog-button icons are replaced; all others come from the
        // base style.
        switch (which) {
        case SP_MessageBoxInformation:
            return icon(Kind::Info);
        case SP_MessageBoxWarning:
            return icon(Kind::Warning);
        case SP_MessageBoxCritical:
            return icon(Kind::Error);
        case SP_MessageBoxQuestion:
            return icon(Kind::Question);
        case SP_DialogOkButton:
        case SP_DialogYesButton:
            return icon(Kind::Accept);
        case SP_DialogNoButton:
        case SP_DialogCancelButton:
            return icon(Kind::Reject);
        default:
            return QProxyStyle::standardIcon(which, option, widget);
        }
    }
};

} // namespace

QString sourceOf(Kind kind) {
    switch (kind) {
    case Kind::Info:
        return QStringLiteral(":/pictures/info.svg");
    case Kind::Options:
        return QStringLiteral(":/pictures/options.svg");
    case Kind::Close:
        return QStringLiteral(":/pictures/close.svg");
    case Kind::New:
        return QStringLiteral(":/pictures/new.svg");
    case Kind::Open:
        return QStringLiteral(":/pictures/open.svg");
    case Kind::Communication:
        return QStringLiteral(":/pictures/communication.svg");
    case Kind::SnmpAccess:
        return QStringLiteral(":/pictures/snmp_access.svg");
    case Kind::ProfinetXml:
        return QStringLiteral(":/pictures/profinet_xml.svg");
    case Kind::SnmpMib:
        return QStringLiteral(":/pictures/snmp_mib.svg");
    case Kind::Update:
        return QStringLiteral(":/pictures/update.svg");
    case Kind::Collapse:
        return QStringLiteral(":/pictures/collapse.svg");
    case Kind::Expand:
        return QStringLiteral(":/pictures/expand.svg");
    case Kind::Question:
        return QStringLiteral(":/pictures/question.svg");
    case Kind::Warning:
        return QStringLiteral(":/pictures/warning.svg");
    case Kind::Error:
        return QStringLiteral(":/pictures/error.svg");
    case Kind::Accept:
        return QStringLiteral(":/pictures/accept.svg");
    case Kind::Reject:
        return QStringLiteral(":/pictures/reject.svg");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QIcon icon(Kind kind) {
    // The QIcon takes ownership of the engine.
    return QIcon(new SvgIconEngine(sourceOf(kind)));
}

QPixmap makerLogo(QSize size, qreal devicePixelRatio) {
    return pictureFile(QStringLiteral(":/pictures/maker_logo.svg"), size, devicePixelRatio);
}

QPixmap pictureFile(const QString& path, QSize size, qreal devicePixelRatio) {
    const QFileInfo info(path);
    // An empty box is refused too, so no zero-sized image is rendered.
    if (!info.isFile() || info.size() > Max_Picture_Bytes || size.isEmpty())
        return {};
    // A bitmap is loaded as it is; the size and pixel ratio are ignored for it.
    if (info.suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) != 0)
        return QPixmap(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSvgRenderer renderer(file.readAll());
    if (!renderer.isValid())
        return {};
    // The logical box is multiplied by the pixel ratio, so 120×40 at 2 renders 240×80 device
    // pixels. The ratio is then stored back so the pixmap lays out as 120×40.
    QPixmap pm = QPixmap::fromImage(render(renderer, (QSizeF(size) * devicePixelRatio).toSize()));
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QStyle* pictureStyle(const QString& baseStyleName) {
    return new PictureStyle(baseStyleName);
}

} // namespace uc::ui::icons
