#include "TImage.h"

#include "Accessibility.h"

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
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!m_renderer || !m_renderer->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}
