#include "TImage.h"

#include "Accessibility.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

TImage::TImage(QWidget* parent) : TClickable(parent)
{
    Accessibility::InstallFactory();
    setFocusPolicy(Qt::NoFocus);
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

void TImage::paintEvent(QPaintEvent*)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    const auto draw = [this](QPainter& on) {
        on.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&on, QRectF(rect()));
    };
    QPainter painter(this);
    if (painter.worldTransform().type() > QTransform::TxTranslate) {
        draw(painter);
        return;
    }
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatioF() != ratio) {
        m_drawn = QPixmap(pixels);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter picture(&m_drawn);
        draw(picture);
    }
    painter.drawPixmap(0, 0, m_drawn);
}
