/*
 * Builds a printable A4 report from plain text. Print calls Create, which lays out a title band, a
 * text band that may run over several pages and a foot with the date, then passes the report to
 * the print dialog. Create measures the text with Wrap before it adds the text band, because the
 * band's height and the shrinking of the font both depend on the number of lines.
 */
#include "report/TextReport.h"

#include "core/text/FormatSettings.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"

#include <QFontMetricsF>
#include <new>

namespace TextReport {

using namespace Report;

namespace {

MemoView Memo(const QString& name, const QRectF& rect, const QFont& font, const QStringList& lines)
{
    MemoView memo;
    memo.name = name;
    memo.rect = rect;
    memo.font = font;
    memo.lineHeight = QFontMetricsF(font).lineSpacing();
    memo.lines = lines;
    return memo;
}

} // namespace

// With room for five characters of equal width, "ab cde fghijklm" gives "ab", "cde", "fghij",
// "klm". Runs of spaces become one, an empty paragraph stays as an empty line, and empty text
// gives one empty line, so the list is never empty.
QStringList Wrap(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& paragraph : QString(text)
                                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                        .split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            line = word;
            // A cut takes at least one character, so the loop ends even when width is less than a
            // single letter.
            while (metrics.horizontalAdvance(line) > width && line.size() > 1) {
                qsizetype cut = line.size() - 1;
                while (cut > 1 && metrics.horizontalAdvance(line.left(cut)) > width)
                    --cut;
                lines.append(line.left(cut));
                line = line.mid(cut);
            }
        }
        lines.append(line);
    }
    return lines;
}

std::unique_ptr<TReport> Create(const Content& content)
{
    auto report = std::make_unique<TReport>();
    report->setObjectName(QStringLiteral("frxTesto"));
    report->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    const QSizeF area = report->bandArea();
    const double width = area.width();

    Band& title = report->addBand(QStringLiteral("ReportTitle"), BandKind::ReportTitle, mm(12));
    MemoView titolo = Memo(QStringLiteral("txtTitolo"), QRectF(0, 0, width, mm(9)),
                           Verdana(15, true), {content.title});
    titolo.background = QColor::fromRgba(0xFF4682B4);
    titolo.color = Qt::white;
    titolo.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    title.memos.push_back(titolo);
    if (!content.subtitle.isEmpty()) {
        // The band grows from 12 to 21 mm; the subtitle takes 11 to 18 mm, below the title's 9.
        title.height += mm(9);
        MemoView sede = Memo(QStringLiteral("txtSede"), QRectF(0, mm(11), width, mm(7)),
                             Verdana(14, true), {content.subtitle});
        sede.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        title.memos.push_back(sede);
    }

    const double footHeight = mm(10);
    const QFont footFont = Verdana(11, false);
    QFont font = content.font;
    QStringList lines = Wrap(content.text, font, width);
    const double room = area.height() - title.height - footHeight;
    // A font of 12 pixels is tried at 12, 11, 10 and 9. Each size needs a new Wrap, as smaller
    // letters change the breaks. At 9 the loop stops even if the text is still too long, and the
    // band then splits. A font sized in points has a pixelSize() of -1 and is not shrunk.
    while (content.onePage && font.pixelSize() > 9 &&
           lines.size() * QFontMetricsF(font).lineSpacing() > room) {
        font.setPixelSize(font.pixelSize() - 1);
        lines = Wrap(content.text, font, width);
    }
    // The height waits for the memo's own lineHeight, the same line spacing the fitting loop
    // measured with.
    MemoView body = Memo(QStringLiteral("txtTesto"), QRectF(0, 0, width, 0), font, lines);
    body.rect.setHeight(body.lineHeight * lines.size());
    body.splitsBand = true;
    Band& text = report->addBand(QStringLiteral("Testo"), BandKind::MasterData, body.rect.height());
    text.allowSplit = true;
    text.memos.push_back(body);

    Band& foot = report->addBand(QStringLiteral("Footer"), BandKind::Footer, footHeight);
    MemoView data =
        Memo(QStringLiteral("txtData"), QRectF(0, mm(4), width, mm(6)), footFont,
             {QStringLiteral("Stampato il ") + FormatSettings::DateToStr(content.printed)});
    data.alignment = Qt::AlignRight | Qt::AlignVCenter;
    foot.memos.push_back(data);
    return report;
}

Result<> Print(const Content& content, QWidget* window)
{
    const std::unique_ptr<TReport> report = Create(content);
    return Report::Print(*report, DocumentName(content.title), window);
}

} // namespace TextReport
