#pragma once

#include "core/text/Result.h"

#include <QDate>
#include <QList>
#include <QPageSize>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace Report {
class TReport;
}

// A visitor's badge: "VISITATORE" in a band, the name as large as it fits on
// one or two lines, the pass number, the date and the desk's name, within a
// border; on a label of 89 × 36 mm or a card of 86 × 54 mm.
namespace BadgeReport {

enum class Format { Label, Card };

struct Content
{
    QString visitor;
    QString pass;
    QDate date;
    QString sede; // none when empty
};

QPageSize PageSize(Format format);
// The format's name as the store remembers it, and back.
QString Key(Format format);
std::optional<Format> FromKey(const QString& key);
// The format of a page size, either way round; nothing for another size.
std::optional<Format> FormatOf(const QPageSize& size);

std::unique_ptr<Report::TReport> Create(const Content& content, Format format);
// Several badges in alphabetical order of the names: each label on a label of
// its own, the cards ten to an A4 sheet, two across and five down.
std::unique_ptr<Report::TReport> CreateAll(QList<Content> contents, Format format);
// The page the print dialog offers for several cards: an A4 sheet.
QPageSize CardSheet();

// Prints the badge through the print dialog, which offers both sizes and
// starts from the printer and the size last used; those chosen are
// remembered in the password store.
Result<> Print(const Content& content, QWidget* window);
// The same for several badges in one print.
Result<> PrintAll(const QList<Content>& contents, QWidget* window);

} // namespace BadgeReport
