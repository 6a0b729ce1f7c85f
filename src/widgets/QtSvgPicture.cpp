/*
 * Adapts Qt's SVG renderer to the TVectorPicture interface, each call passing straight to the
 * renderer the picture holds.
 */
#include "widgets/QtSvgPicture.h"

#include "widgets/TVectorPicture.h"

#include <QSvgRenderer>

namespace {

class TQtSvgPicture final : public TVectorPicture
{
public:
    explicit TQtSvgPicture(const QString& resource) : m_renderer(resource) {}

    bool IsValid() const override { return m_renderer.isValid(); }
    QSize DefaultSize() const override { return m_renderer.defaultSize(); }
    void Render(QPainter* painter, const QRectF& bounds) override
    {
        m_renderer.render(painter, bounds);
    }
    // Qt moves an object only from the thread it lives in, so the thread that read the picture
    // calls this.
    void MoveToThread(QThread* thread) override { m_renderer.moveToThread(thread); }

private:
    QSvgRenderer m_renderer;
};

} // namespace

TVectorPicture* accolix_ReadQtSvgPicture(const QString& resource)
{
    // Never null: an unreadable resource still gives a picture, with IsValid() false. The caller
    // owns it.
    return new TQtSvgPicture(resource);
}
