#include "widgets/TImage.h"

#include "widgets/Accessibility.h"

#include <QPaintEngine>
#include <QPainter>

#ifdef Q_OS_WIN
#include "widgets/PictureScales.h"
#else
#include "widgets/BuildDrawing.h"
#include "widgets/ProgramFonts.h"
#include "widgets/TVectorPicture.h"

#include <QFontDatabase>
#include <QIconEngine>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#endif

TImage::TImage(QWidget* parent) : TClickable(parent)
{
    Accessibility::InstallFactory();
    setFocusPolicy(Qt::NoFocus);
}

TImage::~TImage()
{
    // Not while the picture's renderer is still drawing.
    (void)TakeAhead();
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

// A PNG is read at its first paint in less time than a thread takes to start.
void TImage::DrawAhead() {}

QImage TImage::TakeAhead()
{
    return {};
}

void TImage::paintPicture()
{
    QPainter painter(this);
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatioF() != ratio) {
        const QPixmap drawn(PictureScales::PngFor(m_picture, PictureScales::PercentFor(ratio)));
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

namespace {

// An icon drawn from its SVG at each size asked for, by the renderer of the
// pictures: Qt's own SVG icon engine is a plugin, looked for and loaded
// before the first window can be shown.
class SvgIcon : public QIconEngine
{
public:
    explicit SvgIcon(const QString& resource) : m_resource(resource) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const std::unique_ptr<TVectorPicture> picture = TVectorPicture::Read(m_resource);
        if (picture)
            picture->Render(painter, BuildDrawing::IconArea(picture->DefaultSize(), rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // As the build drew it at this size, if it did: the same pixels.
        if (size.width() == size.height())
            if (QImage built = BuildDrawing::Decode(
                    BuildDrawing::Carried(BuildDrawing::IconNameFor(m_resource, size.width())));
                built.size() == size)
                return QPixmap::fromImage(std::move(built));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, image.rect(), mode, state);
        }
        return QPixmap::fromImage(std::move(image));
    }

    QIconEngine* clone() const override { return new SvgIcon(m_resource); }

private:
    QString m_resource;
};

} // namespace

QIcon TImage::Icon(const QString& resource)
{
    return QIcon(new SvgIcon(resource));
}

struct TImage::Ahead
{
    // Read there when the picture had no renderer yet.
    std::unique_ptr<TVectorPicture> renderer;
    QImage image;
    QSemaphore done;
};

void TImage::DrawAhead()
{
    (void)TakeAhead();
    if (m_picture.isEmpty() || size().isEmpty() || (m_renderer && !m_renderer->IsValid()))
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    auto ahead = std::make_shared<Ahead>();
    // The renderer stays untouched here until the drawing is taken.
    TVectorPicture* renderer = m_renderer.get();
    const QString resource = m_picture;
    QThread* home = thread();
    const QRectF area(rect());
    if (QThreadPool::globalInstance()->tryStart(
            [ahead, renderer, resource, home, area, pixels, ratio] {
                TVectorPicture* drawer = renderer;
                if (!drawer) {
                    ahead->renderer = TVectorPicture::Read(resource);
                    if (ahead->renderer)
                        ahead->renderer->MoveToThread(home);
                    drawer = ahead->renderer.get();
                }
                if (drawer && drawer->IsValid()) {
                    // Made there too: a fresh image's first fill costs as much as a
                    // control.
                    ahead->image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                    ahead->image.setDevicePixelRatio(ratio);
                    ahead->image.fill(Qt::transparent);
                    QPainter picture(&ahead->image);
                    picture.setRenderHint(QPainter::Antialiasing);
                    drawer->Render(&picture, area);
                }
                ahead->done.release();
            }))
        m_ahead = std::move(ahead);
}

QImage TImage::TakeAhead()
{
    if (!m_ahead)
        return {};
    m_ahead->done.acquire();
    if (m_ahead->renderer)
        m_renderer = std::move(m_ahead->renderer);
    QImage image = std::move(m_ahead->image);
    m_ahead.reset();
    return image;
}

void TImage::setPicture(const QString& resource)
{
    (void)TakeAhead();
    m_picture = resource;
    m_renderer.reset();
    m_drawn = QPixmap();
    update();
    if (m_drawnAhead && !TakeBuildDrawing())
        DrawAhead();
}

bool TImage::TakeBuildDrawing()
{
    if (m_picture.isEmpty() || devicePixelRatioF() != 1.0)
        return false;
    const QByteArray drawing = BuildDrawing::Carried(BuildDrawing::NameFor(m_picture));
    // Its texts in the faces the build drew them with.
    if (drawing.isEmpty() || !ProgramFonts::EveryFaceStoodIn(QFontDatabase::families()))
        return false;
    QImage image = BuildDrawing::Decode(drawing);
    if (image.size() != size())
        return false;
    m_drawn = QPixmap::fromImage(std::move(image));
    return true;
}

TVectorPicture* TImage::Renderer()
{
    if (!m_renderer && !m_picture.isEmpty())
        m_renderer = TVectorPicture::Read(m_picture);
    return m_renderer && m_renderer->IsValid() ? m_renderer.get() : nullptr;
}

void TImage::paintPicture()
{
    QImage ahead = TakeAhead();
    const auto draw = [this](QPainter& on) {
        on.setRenderHint(QPainter::Antialiasing);
        m_renderer->Render(&on, QRectF(rect()));
    };
    QPainter painter(this);
    if (painter.worldTransform().type() > QTransform::TxTranslate) {
        if (Renderer())
            draw(painter);
        return;
    }
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (ahead.size() == pixels && ahead.devicePixelRatio() == ratio)
        m_drawn = QPixmap::fromImage(std::move(ahead));
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatioF() != ratio) {
        if (!Renderer())
            return;
        QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        const auto render = [&] {
            QPainter picture(&drawn);
            draw(picture);
        };
        // Drawn from this thread, Qt hands each large shape to its pool of
        // threads and waits for them, a wait a busy machine makes long; on
        // one of those threads it fills each shape in one go. The same pixels.
        QSemaphore done;
        if (QThreadPool::globalInstance()->tryStart([&] {
                render();
                done.release();
            }))
            done.acquire();
        else
            render();
        m_drawn = QPixmap::fromImage(std::move(drawn));
    }
    painter.drawPixmap(0, 0, m_drawn);
}

#endif
