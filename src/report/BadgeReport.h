#pragma once

#include "platform/Result.h"

#include <QDate>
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

// Prints the badge through the print dialog, which offers both sizes and
// starts from the printer and the size last used; those chosen are
// remembered in the password store.
Result<> Print(const Content& content, QWidget* window);

} // namespace BadgeReport
