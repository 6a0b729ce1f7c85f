/*
 * Draws a picture resource at the widget's size, from ready-made PNG files on Windows and through
 * an SVG renderer elsewhere. Both ways keep the result in m_drawn, measured in device pixels, and
 * paint from it until the size or the pixel ratio changes. setPicture empties it, so the next
 * paint draws the new picture.
 */
#include "TImage.h"

#include "Accessibility.h"

#include <QPaintEngine>
#include <QPainter>

#ifdef Q_OS_WIN
#include "PictureScales.h"
#else
#include <QSvgRenderer>
#endif

TImage::TImage(QWidget* parent) : TClickable(parent)
{
    Accessibility::InstallFactory();
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent*)
{
    paintPicture();
    paintFocusFrame();
}

#ifdef Q_OS_WIN

QIcon TImage::Icon(const QString& resource)
{
    QIcon icon;
    for (const int percent : PictureScales::Percents)
        icon.addFile(PictureScales::PngFor(resource, percent));
    return icon;
}

void TImage::setPicture(const QString& resource)
{
    m_picture = resource;
    m_drawn = QPixmap();
    update();
}

void TImage::paintPicture()
{
    QPainter painter(this);
    // The ratio of the device really painted on, which need not be the widget's own when painting
    // is redirected.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    // Logical size to device pixels: 100 x 40 at a ratio of 1.5 gives 150 x 60.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatioF() != ratio) {
        const QPixmap drawn(PictureScales::PngFor(m_picture, PictureScales::PercentFor(ratio)));
        // A picture that does not load paints nothing and leaves m_drawn as it was, so the next
        // paint tries again.
        if (drawn.isNull())
            return;
        // Shown at the size it was drawn, it is used as it is.
        m_drawn = drawn.size() == pixels
                      ? drawn
                      : drawn.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_drawn.setDevicePixelRatio(ratio);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_drawn);
}

#else

QIcon TImage::Icon(const QString& resource)
{
    return QIcon(resource);
}

void TImage::setPicture(const QString& resource)
{
    m_picture = resource;
    if (!m_renderer)
        m_renderer = new QSvgRenderer(this);
    m_renderer->load(resource);
    m_drawn = QPixmap();
    update();
}

void TImage::paintPicture()
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    const auto draw = [this](QPainter& on) {
        on.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&on, QRectF(rect()));
    };
    QPainter painter(this);
    // Under scaling, rotation or shear the SVG is drawn directly, since a stored pixmap would be
    // resampled and lose its sharpness.
    if (painter.worldTransform().type() > QTransform::TxTranslate) {
        draw(painter);
        return;
    }
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatioF() != ratio) {
        m_drawn = QPixmap(pixels);
        m_drawn.setDevicePixelRatio(ratio);
        // A new pixmap has undefined contents; without this the clear parts of the picture would
        // show them.
        m_drawn.fill(Qt::transparent);
        QPainter picture(&m_drawn);
        draw(picture);
    }
    painter.drawPixmap(0, 0, m_drawn);
}

#endif
