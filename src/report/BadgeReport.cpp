/*
 * Lays out visitor badges as reports, in a label format and a card format, and prints them through
 * a dialog. One set of measures per format drives both the page sizes and addBadge, which turns a
 * visitor's content into memo views in a band. Create uses it for a single badge on a page of its
 * own size, CreateAll for many, sorted by name. Print and PrintAll both end in PrintBadges, where
 * the report can be built only after the dialog, because the page size chosen there decides the
 * format. The choice is stored last, for the next printing to start from.
 */
#include "report/BadgeReport.h"

#include "core/access/PasswordStore.h"
#include "core/privacy/Settings.h"
#include "core/text/FormatSettings.h"
#include "report/Report.h"
#include "report/ReportPrinting.h"
#include "report/TPrinter.h"
#include "report/TextReport.h"

#include <QCollator>
#include <QFontMetricsF>
#include <algorithm>
#include <new>

namespace BadgeReport {

using namespace Report;

namespace {

// Each format's measures in millimetres.
struct Measures
{
    // Width, then height. Inside the border band, name and detail are stacked downwards and the
    // desk's line gets what is left, so their sum must stay below the height less both insets and
    // both border bars.
    QSizeF size;
    double inset;    // from the edge to the border
    double band;     // height of the "VISITATORE" band
    double bandText; // its letters, in pixels
    double name;     // height of the name's room
    double nameMost; // the name's largest letters, in pixels
    double detail;   // height of the pass and date line, and of the desk's
    double detailText;
};

constexpr Measures LabelMeasures{{89, 36}, 1.5, 6.5, 16, 12.5, 34, 5, 13};
constexpr Measures CardMeasures{{86, 54}, 2, 10, 24, 20, 48, 6.5, 16};

const Measures& measuresOf(Format format)
{
    return format == Format::Card ? CardMeasures : LabelMeasures;
}

MemoView memo(const QString& name, const QRectF& rect, const QFont& font, const QStringList& lines,
              Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignVCenter)
{
    MemoView view;
    view.name = name;
    view.rect = rect;
    view.font = font;
    view.lines = lines;
    view.alignment = alignment;
    return view;
}

// The name's lines and font: one line as large as it goes down to a little
// over half the largest size, or else two lines as large as they go; what
// does not fit even at the smallest size ends in "…".
MemoView nameMemo(const QString& visitor, const QRectF& room, double most)
{
    // The smallest letters for two lines: 8.5 pixels for a label (34 / 4), 12 for a card (48 / 4).
    const double least = most / 4;
    for (int lines = 1; lines <= 2; ++lines) {
        // Sizes are tried from the largest down, so the first that fits is the best for that
        // number of lines. For a label the first pass goes from 34 to 19, as 34 * 0.55 is 18.7;
        // the second starts at 34 again and ends at 9. A name too long for one line at 19 pixels
        // is thus set in two lines, which may be larger than that.
        for (double pixels = most; pixels >= (lines == 1 ? most * 0.55 : least); pixels -= 1) {
            const QFont font = Verdana(pixels, true);
            const QStringList wrapped = TextReport::Wrap(visitor, font, room.width());
            // The font's pixels are compared with the room as it comes from mm(), with no
            // conversion, so both must be in the same unit.
            const double height = QFontMetricsF(font).lineSpacing() * wrapped.size();
            if (wrapped.size() <= lines && height <= room.height()) {
                // Each line from the top of its own step: a memo centres every
                // line in its whole height, which would push the second down.
                MemoView view = memo(QStringLiteral("txtVisitatore"), room, font, wrapped,
                                     Qt::AlignHCenter | Qt::AlignTop);
                view.lineHeight = QFontMetricsF(font).lineSpacing();
                // The lines' block in the middle of the room.
                view.rect.setTop(room.top() + (room.height() - height) / 2);
                // The rectangle shrinks to the height of the lines; with the text aligned to its
                // top, moving the rectangle is what centres the name in its room.
                view.rect.setHeight(height);
                return view;
            }
        }
    }
    // Reached when neither pass found a fit, for instance with a name that still needs three lines
    // at the smallest size of the second pass.
    const QFont font = Verdana(least, true);
    MemoView view = memo(QStringLiteral("txtVisitatore"), room, font,
                         TwoLines(visitor, font, room.width()), Qt::AlignHCenter | Qt::AlignTop);
    view.lineHeight = QFontMetricsF(font).lineSpacing();
    const double height = view.lineHeight * double(view.lines.size());
    view.rect.setTop(room.top() + (room.height() - height) / 2);
    view.rect.setHeight(height);
    return view;
}

} // namespace

QPageSize PageSize(Format format)
{
    const Measures& m = measuresOf(format);
    return QPageSize(m.size, QPageSize::Millimeter,
                     format == Format::Card ? QStringLiteral("Badge tessera 86 × 54 mm")
                                            : QStringLiteral("Badge etichetta 89 × 36 mm"),
                     QPageSize::ExactMatch);
}

QString Key(Format format)
{
    // These keys are what the settings store holds as the format. FromKey compares them exactly,
    // so a changed key would no longer be recognised in a store written earlier, and the printing
    // would start from the label.
    return format == Format::Card ? QStringLiteral("86x54") : QStringLiteral("89x36");
}

std::optional<Format> FromKey(const QString& key)
{
    for (const Format format : {Format::Label, Format::Card})
        if (key == Key(format))
            return format;
    return std::nullopt;
}

std::optional<Format> FormatOf(const QPageSize& size)
{
    // The size may have come back from a printer, so each side may be off by less than a
    // millimetre and the sheet may be turned: 54 × 86 is a card as well. The two formats differ by
    // 18 mm in height, so no size matches both.
    const QSizeF got = size.size(QPageSize::Millimeter);
    for (const Format format : {Format::Label, Format::Card}) {
        const QSizeF want = measuresOf(format).size;
        const auto near = [](const QSizeF& a, const QSizeF& b) {
            return qAbs(a.width() - b.width()) < 1 && qAbs(a.height() - b.height()) < 1;
        };
        if (near(got, want) || near(got.transposed(), want))
            return format;
    }
    return std::nullopt;
}

namespace {

// One badge's memo views in band, its top left corner at left.
void addBadge(Band& badge, const Content& content, Format format, double left)
{
    const Measures& m = measuresOf(format);
    const double width = mm(m.size.width());
    const QColor steelBlue = QColor::fromRgba(0xFF4682B4);
    // The band may already hold the card to the left. Remembering where this badge's views begin
    // lets the last loop move these alone; everything before it is laid out as if the badge stood
    // at the left edge.
    const auto first = qsizetype(badge.memos.size());

    // The border, as four thin bars.
    const QRectF frame(mm(m.inset), mm(m.inset), width - 2 * mm(m.inset),
                       mm(m.size.height() - 2 * m.inset));
    const double line = mm(0.5);
    // Top, bottom, left, right. The bottom and right bars are set back by their own thickness, so
    // that the border stays within the frame.
    const QRectF bars[] = {{frame.left(), frame.top(), frame.width(), line},
                           {frame.left(), frame.bottom() - line, frame.width(), line},
                           {frame.left(), frame.top(), line, frame.height()},
                           {frame.right() - line, frame.top(), line, frame.height()}};
    int n = 0;
    for (const QRectF& bar : bars) {
        MemoView border = memo(QStringLiteral("shpBordo%1").arg(++n), bar, {}, {});
        border.background = steelBlue;
        badge.memos.push_back(border);
    }

    const QRectF inner = frame.adjusted(line, line, -line, -line);
    MemoView band = memo(QStringLiteral("txtVisitatoreBand"),
                         QRectF(inner.left(), inner.top(), inner.width(), mm(m.band)),
                         Verdana(m.bandText, true), {QStringLiteral("VISITATORE")});
    band.background = steelBlue;
    band.color = Qt::white;
    badge.memos.push_back(band);

    const double side = mm(2);
    const double textWidth = inner.width() - 2 * side;
    // The top of the next part, moved down as the parts are placed. A label is 32 mm high inside
    // its border: after 6.5 for the band, 12.5 for the name and 5 for the details, 8 mm remain for
    // the desk; a card has 12.5 mm left of 49.
    double top = inner.top() + mm(m.band);
    badge.memos.push_back(nameMemo(
        content.visitor, QRectF(inner.left() + side, top, textWidth, mm(m.name)), m.nameMost));
    top += mm(m.name);

    // Pass and date share this one rectangle, the pass at its left and the date at its right, so
    // the date keeps its place when there is no pass number.
    const QRectF details(inner.left() + side, top, textWidth, mm(m.detail));
    if (!content.pass.isEmpty())
        badge.memos.push_back(memo(QStringLiteral("txtPass"), details, Verdana(m.detailText, true),
                                   {QStringLiteral("Pass n. ") + content.pass},
                                   Qt::AlignLeft | Qt::AlignVCenter));
    badge.memos.push_back(memo(QStringLiteral("txtData"), details, Verdana(m.detailText, false),
                               {FormatSettings::DateToStr(content.date)},
                               Qt::AlignRight | Qt::AlignVCenter));
    if (!content.sede.isEmpty()) {
        const QRectF below(inner.left() + side, top + mm(m.detail), textWidth,
                           inner.bottom() - top - mm(m.detail));
        MemoView sede = memo(QStringLiteral("txtSede"), below, Verdana(m.detailText * 0.85, false),
                             {content.sede});
        sede.color = steelBlue;
        badge.memos.push_back(sede);
    }
    for (auto i = size_t(first); i < badge.memos.size(); ++i)
        badge.memos[i].rect.translate(left, 0);
}

// Cards on an A4 sheet, two across and five down, a little apart for cutting.
constexpr int CardsAcross = 2;
// In millimetres, both between the two cards of a row and below each row.
constexpr double CardGap = 2;

} // namespace

std::unique_ptr<TReport> Create(const Content& content, Format format)
{
    const Measures& m = measuresOf(format);
    auto report = std::make_unique<TReport>();
    report->setObjectName(QStringLiteral("frxBadge"));
    report->setPageLayout(
        QPageLayout(PageSize(format), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    addBadge(report->addBand(QStringLiteral("Badge"), BandKind::MasterData, mm(m.size.height())),
             content, format, 0);
    return report;
}

std::unique_ptr<TReport> CreateAll(QList<Content> contents, Format format)
{
    const Measures& m = measuresOf(format);
    QCollator collator{QLocale(QLocale::Italian, QLocale::Italy)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The list is taken by value because it is reordered here. Names that differ only in case
    // compare equal, and the stable sort leaves such visitors in the order they were given.
    std::stable_sort(contents.begin(), contents.end(), [&](const Content& a, const Content& b) {
        return collator.compare(a.visitor, b.visitor) < 0;
    });
    auto report = std::make_unique<TReport>();
    report->setObjectName(QStringLiteral("frxBadge"));
    report->setNumbered(false);
    if (format == Format::Label) {
        report->setPageLayout(QPageLayout(PageSize(format), QPageLayout::Portrait, QMarginsF(),
                                          QPageLayout::Millimeter));
        // Each label has a band exactly as high as the page, with no margins.
        for (qsizetype i = 0; i < contents.size(); ++i)
            addBadge(report->addBand(QStringLiteral("Badge%1").arg(i + 1), BandKind::MasterData,
                                     mm(m.size.height())),
                     contents[i], format, 0);
        return report;
    }
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const double rowHeight = m.size.height() + CardGap;
    // With rows of 54 + 2 = 56 mm, (297 - 2) / 56 gives 5 whole rows. The side margins are then
    // (210 - 2 * 86 - 2) / 2 = 18 mm and the top one (297 - 5 * 56) / 2 = 8.5 mm.
    const int rows = int((a4.height() - 2) / rowHeight);
    const double side = (a4.width() - CardsAcross * m.size.width() - CardGap) / 2;
    const double top = (a4.height() - rows * rowHeight) / 2;
    // The bottom margin is 0.1 mm smaller than the top one, which leaves 280.1 mm for rows that
    // take 280; without that slack, rounding could push the fifth row off the sheet.
    report->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(side, top, side, top - 0.1),
                                      QPageLayout::Millimeter));
    for (qsizetype i = 0; i < contents.size(); i += CardsAcross) {
        Band& row = report->addBand(QStringLiteral("Badge%1").arg(i + 1), BandKind::MasterData,
                                    mm(rowHeight));
        // The second card starts 86 + 2 = 88 mm to the right of the first. With an odd number of
        // visitors the last row holds one card, at the left.
        for (qsizetype k = 0; k < CardsAcross && i + k < contents.size(); ++k)
            addBadge(row, contents[i + k], format, double(k) * mm(m.size.width() + CardGap));
    }
    return report;
}

namespace {

// The badges printed through the print dialog, which offers both formats and
// starts from the printer and the format last used; those chosen are
// remembered in the password store. The sheet of several cards is A4.
Result<> PrintBadges(const QList<Content>& contents, QWidget* window)
{
    try {
        const QString store = PasswordStore::Path();
        Result<Settings::Badge> last = Settings::ReadBadge(store);
        // A store that cannot be read and a format key that is not known both lead to the label.
        const Format remembered =
            last ? FromKey(last->format).value_or(Format::Label) : Format::Label;
        const bool several = contents.size() > 1;
        // The order matters: index 0 is the label and index 1 the card, both when the starting
        // size is set and when the chosen one is recognised below.
        const QList<QPageSize> offered = {PageSize(Format::Label),
                                          several ? CardSheet() : PageSize(Format::Card)};

        const std::unique_ptr<TPrinter> printer = TPrinter::New();
        if (!printer)
            return Failure{QStringLiteral("Impossibile avviare la stampa.")};
        printer->SetDocName(
            DocumentName(several ? QStringLiteral("Badge visitatori attesi")
                                 : QStringLiteral("Badge ") + contents.value(0).visitor));
        if (last)
            printer->ChoosePrinter(last->printer);
        printer->Device().setPageLayout(QPageLayout(offered[remembered == Format::Card ? 1 : 0],
                                                    QPageLayout::Portrait, QMarginsF(),
                                                    QPageLayout::Millimeter));
        // When the dialog returns false nothing is printed or stored, and the caller gets the same
        // result as after a printing that succeeded.
        if (!printer->Exec(window, offered))
            return {};
        const QPageSize chosenSize = printer->Device().pageLayout().pageSize();
        // The offered sizes are compared first because the A4 sheet of cards has the size of no
        // badge, so FormatOf would not know it. FormatOf then catches a label or card size that
        // came back slightly altered or turned, and any other size keeps the remembered format.
        const Format format = chosenSize.isEquivalentTo(offered[1]) ? Format::Card
                              : chosenSize.isEquivalentTo(offered[0])
                                  ? Format::Label
                                  : FormatOf(chosenSize).value_or(remembered);
        const std::unique_ptr<TReport> report =
            several ? CreateAll(contents, format) : Create(contents.value(0), format);
        if (Result<> printed = report->Prepare(); !printed)
            return printed;
        if (Result<> printed = PrintOn(*printer, *report, printer->DocName()); !printed)
            return printed;
        // Remembered only once printed; a store that cannot take it is no
        // reason to tell the operator anything (the log has it).
        // A file printed to is no printer to remember.
        Settings::Badge chosen{last ? last->printer : QString(), Key(format)};
        if (!printer->ToFile())
            chosen.printer = printer->PrinterName();
        // After printing to a file the format is still stored, along with the earlier printer, or
        // an empty name when none could be read. An unchanged choice is not written again.
        if (!last || *last != chosen)
            (void)Settings::WriteBadge(store, chosen);
        return {};
    } catch (const std::bad_alloc&) {
        return Failure{QStringLiteral("Memoria insufficiente per preparare la stampa.")};
    }
}

} // namespace

QPageSize CardSheet()
{
    return QPageSize(QPageSize(QPageSize::A4).size(QPageSize::Millimeter), QPageSize::Millimeter,
                     QStringLiteral("Badge tessera 86 × 54 mm, 10 per foglio A4"),
                     QPageSize::ExactMatch);
}

Result<> Print(const Content& content, QWidget* window)
{
    return PrintBadges({content}, window);
}

Result<> PrintAll(const QList<Content>& contents, QWidget* window)
{
    // PrintBadges takes the first content with value(0), which for an empty list would be a
    // default one, and a badge without a visitor would be offered for printing. A list of one is
    // printed just as Print does it, a card then on its own size instead of A4.
    if (contents.isEmpty())
        return {};
    return PrintBadges(contents, window);
}

} // namespace BadgeReport
