// Turns the user guide, written as HTML, into the PDF shipped in the program
// folder, so that the guide is rebuilt with the program it describes. The
// pictures of the windows are drawn here, by the windows themselves.
//
// In the source, <img src="figura:NAME"> places the picture of the window
// whose unit is NAME, and {{NAME}} stands for its figure number, counted in
// the order the pictures appear. Every picture appears exactly once.

#include "tools/GuidePictures.h"
#include "widgets/ProgramFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The widest picture on the page, in pixels at 96 dpi: the text's width
// between the page margins of an A4 sheet.
const double TextWidth = 640;
// Smaller windows are shown a little smaller than on the screen.
const double WindowScale = 0.8;

void Complain(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// A thin grey frame around the window, which the page's white would
// otherwise swallow where the window is white too.
QImage Framed(const QImage& picture)
{
    const int border = 2;
    QImage window = picture;
    window.setDevicePixelRatio(1);
    QImage framed(window.size() + QSize(2 * border, 2 * border), QImage::Format_RGB32);
    framed.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&framed);
    painter.drawImage(border, border, window);
    return framed;
}

struct Placed
{
    QString html;
    QList<std::pair<QUrl, QImage>> images;
};

// The source with the pictures placed and the figure numbers written; no
// text when the source and the pictures do not match.
Placed PlacePictures(const QString& html, const QList<GuidePictures::Picture>& pictures)
{
    Placed result;
    QHash<QString, const GuidePictures::Picture*> byName;
    for (const GuidePictures::Picture& picture : pictures)
        byName.insert(picture.name, &picture);

    static const QRegularExpression place(QStringLiteral("<img src=\"figura:(\\w+)\"\\s*/?>"));
    QHash<QString, int> numbers;
    QString placed;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : place.globalMatch(html)) {
        const QString name = m.captured(1);
        const GuidePictures::Picture* picture = byName.value(name);
        if (!picture) {
            Complain(QStringLiteral("the guide shows %1, which is not a picture").arg(name));
            return {};
        }
        if (numbers.contains(name)) {
            Complain(QStringLiteral("the guide shows %1 twice").arg(name));
            return {};
        }
        numbers.insert(name, int(numbers.size()) + 1);

        const QImage framed = Framed(picture->image);
        const double scale =
            std::min(WindowScale, TextWidth / (framed.width() / picture->image.devicePixelRatio()));
        const double ratio = picture->image.devicePixelRatio();
        const QUrl url(QStringLiteral("figura:") + name);
        result.images.append({url, framed});
        placed += html.mid(from, m.capturedStart() - from);
        placed += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                      .arg(url.toString())
                      .arg(std::lround(framed.width() / ratio * scale))
                      .arg(std::lround(framed.height() / ratio * scale));
        from = m.capturedEnd();
    }
    placed += html.mid(from);
    for (const GuidePictures::Picture& picture : pictures)
        if (!numbers.contains(picture.name)) {
            Complain(QStringLiteral("the guide does not show %1").arg(picture.name));
            return {};
        }

    static const QRegularExpression reference(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QString numbered;
    from = 0;
    for (const QRegularExpressionMatch& m : reference.globalMatch(placed)) {
        const QString name = m.captured(1);
        if (!numbers.contains(name)) {
            Complain(QStringLiteral("the guide refers to %1, which it does not show").arg(name));
            return {};
        }
        numbered += placed.mid(from, m.capturedStart() - from);
        numbered += QString::number(numbers.value(name));
        from = m.capturedEnd();
    }
    numbered += placed.mid(from);
    result.html = numbered;
    return result;
}

// The paragraph of a picture that the pages of the printed document would cut
// in two; none when every picture stands whole on a page. The pages are laid
// out as QTextDocument::print lays out a document without pages of its own.
QTextBlock CutPicture(const QTextDocument& document, QPagedPaintDevice& device)
{
    const std::unique_ptr<QTextDocument> pages(document.clone());
    pages->documentLayout()->setPaintDevice(&device);
    QTextFrameFormat frame = pages->rootFrame()->frameFormat();
    // The 2 cm that print gives the page, in the document's own pixels (96 to
    // the inch), which the layout scales to the device as print's does.
    frame.setMargin(int((2 / 2.54) * 96));
    pages->rootFrame()->setFrameFormat(frame);
    pages->setPageSize(QSizeF(device.width(), device.height()));
    const double height = pages->pageSize().height();
    for (QTextBlock block = pages->begin(); block.isValid(); block = block.next()) {
        bool picture = false;
        for (auto part = block.begin(); !part.atEnd() && !picture; ++part)
            picture = part.fragment().charFormat().isImageFormat();
        if (!picture)
            continue;
        const QRectF place = pages->documentLayout()->blockBoundingRect(block);
        if (int(place.top() / height) != int((place.bottom() - 1) / height))
            return document.findBlockByNumber(block.blockNumber());
    }
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s GUIDE.html GUIDE.pdf FONTS-FOLDER\n", argv[0]);
        return 2;
    }
    // The look of a desktop without a theme of its own, whatever this
    // machine's desktop would choose.
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (ProgramFonts::LoadFrom(QString::fromLocal8Bit(argv[3])).isEmpty()) {
        std::fprintf(stderr, "no fonts in %s\n", argv[3]);
        return 1;
    }

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString error;
    const QList<GuidePictures::Picture> pictures = GuidePictures::RenderAll(&error);
    if (pictures.isEmpty()) {
        std::fprintf(stderr, "cannot draw the windows: %s\n", qPrintable(error));
        return 1;
    }
    const Placed placed = PlacePictures(QString::fromUtf8(source.readAll()), pictures);
    if (placed.html.isEmpty())
        return 1;

    // Written beside the target first, so that a failed run leaves no half guide.
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter pdf(partial);
        pdf.setTitle(QStringLiteral("Accolix - Guida all'utilizzo del software"));
        pdf.setCreator(QStringLiteral("Accolix"));
        // Margins of the device's own, which print leaves as they are: the
        // pages measured for the pictures are then the pages printed.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter));
        pdf.setResolution(300);

        QTextDocument document;
        document.setHtml(placed.html);
        for (const auto& [url, image] : placed.images)
            document.addResource(QTextDocument::ImageResource, url, image);
        // A picture that a page would cut goes on at the top of the next.
        for (QTextBlock cut = CutPicture(document, pdf); cut.isValid();
             cut = CutPicture(document, pdf)) {
            QTextBlockFormat format = cut.blockFormat();
            if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                break;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(cut).setBlockFormat(format);
        }
        document.print(&pdf);
    }
    QFile::remove(target);
    if (QFile(partial).size() == 0 || !QFile::rename(partial, target)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        QFile::remove(partial);
        return 1;
    }
    return 0;
}
