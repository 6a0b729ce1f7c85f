/*
 * Keeps a tab-separated text log in which a change takes two steps: Append writes the event, and
 * Done writes a completion once the change is made. The completion does not name its event, so its
 * place right after the event's line is what ties the two together, and both Read and ForgetBefore
 * walk the lines in order to keep that tie. Line and Parse turn an event into text and back
 * through the same table of names. The desk given to SetDesk is held in memory and goes into
 * events that name none themselves.
 */
#include "core/privacy/ChangeLog.h"

#include "core/io/FileAccess.h"
#include "core/io/ProgramFolder.h"
#include "core/io/SafeWrite.h"
#include "core/privacy/TextAppend.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"

#include <QStringList>

namespace ChangeLog {

namespace {

struct KindName
{
    Kind kind;
    const char* text;
};
// These texts are part of the file format: Parse compares them exactly, so after a change to one,
// lines already written with the old text would no longer read as events. They are converted as
// Latin-1, so keep them to plain ASCII.
constexpr KindName Names[] = {
    {Kind::LineDeleted, "Eliminazione voce"},
    {Kind::EntryChanged, "Modifica dati di ingresso"},
    {Kind::RetentionDeleted, "Eliminazione per conservazione"},
    {Kind::PasswordChanged, "Modifica password"},
    {Kind::SettingsChanged, "Modifica impostazioni"},
    {Kind::EditReplaced, "Modifica sostituita da un'altra postazione"},
};

QString& deskName()
{
    static QString desk;
    return desk;
}

const QString DoneText = QStringLiteral("Completata");

bool IsDone(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Exactly five: a completion carries no desk, and its three empty fields still count because
    // split keeps empty parts.
    return fields.size() == 5 && fields[1] == DoneText;
}

// The day a line concerns, read from its third field even when the line is
// torn: such a line may hold the start of a visit line. Invalid when none.
QDate DayOf(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    return fields.size() >= 3 ? FormatSettings::StrToDate(fields[2]) : QDate();
}

// Records of retention deletions concern old days by nature; without this test ForgetBefore would
// erase them together with the events they outlive.
bool IsRetention(const QString& line)
{
    const std::optional<Event> event = Parse(line);
    return event && event->kind == Kind::RetentionDeleted;
}

// A field never holds the separators of the file.
QString Field(const QString& text)
{
    QString field = text;
    for (QChar& c : field)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return field;
}

} // namespace

QString Path()
{
    return ProgramFolder::path() + QStringLiteral("Registro_Modifiche.txt");
}

QString KindText(Kind kind)
{
    for (const KindName& name : Names)
        if (name.kind == kind)
            return QString::fromLatin1(name.text);
    return {};
}

void SetDesk(const QString& desk)
{
    deskName() = desk;
}

QByteArray Line(const Event& event)
{
    QStringList fields = {
        FormatSettings::DateTimeToStr(event.at),
        KindText(event.kind),
        event.day.isValid() ? FormatSettings::DateToStr(event.day) : QString(),
        Field(event.before),
        Field(event.after),
    };
    // The event's own desk wins over the one of this program. With neither, the line keeps five
    // fields; with one it has six, and Parse accepts both.
    const QString desk = event.desk.isEmpty() ? deskName() : event.desk;
    if (!desk.isEmpty())
        fields.append(Field(desk));
    return fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
}

std::optional<Event> Parse(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() != 5 && fields.size() != 6)
        return std::nullopt;
    Event event;
    event.at = FormatSettings::StrToDateTime(fields[0]);
    const auto name = std::find_if(std::begin(Names), std::end(Names), [&](const KindName& n) {
        return fields[1] == QLatin1String(n.text);
    });
    if (!event.at.isValid() || name == std::end(Names))
        return std::nullopt;
    event.kind = name->kind;
    event.day = FormatSettings::StrToDate(fields[2]);
    event.before = fields[3];
    event.after = fields[4];
    if (fields.size() == 6)
        event.desk = fields[5];
    return event;
}

QByteArray DoneLine(const QDateTime& at)
{
    const QStringList fields = {FormatSettings::DateTimeToStr(at), DoneText, {}, {}, {}};
    return fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
}

bool EntryDataDiffers(const QString& before, const QString& after)
{
    VisitFields old = VisitLine::Split(before);
    VisitFields now = VisitLine::Split(after);
    old.exitTime.clear();
    now.exitTime.clear();
    return old != now;
}

Result<> Append(const Event& event)
{
    return TextAppend::Lines(Path(), {}, Line(event));
}

// Call it only after a successful Append, with no other line written in between, because Read
// gives the completion to the event on the line just before.
Result<> Done(const QDateTime& at)
{
    return TextAppend::Lines(Path(), {}, DoneLine(at));
}

Result<QList<Event>> Read()
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    QList<Event> events;
    // True only while the previous line was an event. A completion after an unreadable line, or a
    // second one in a row, is passed over rather than credited to an older event.
    bool eventBefore = false;
    for (const QString& line : TextAppend::Split(*bytes)) {
        if (IsDone(line)) {
            if (eventBefore)
                events.last().done = true;
            eventBefore = false;
            continue;
        }
        std::optional<Event> event = Parse(line);
        eventBefore = event.has_value();
        if (event) {
            event->done = false;
            events.append(*event);
        }
    }
    return events;
}

Result<> ForgetBefore(const QDate& limit)
{
    const Result<QByteArray> bytes = FileAccess::ReadIfThere(Path());
    if (!bytes)
        return Failure{bytes.reason()};
    if (bytes->isEmpty())
        return {};
    QByteArray kept = TextAppend::Bom;
    bool changed = false;
    bool dropped = false;
    for (const QString& line : TextAppend::Split(*bytes)) {
        // A completion goes with its event.
        const QDate day = DayOf(line);
        // A completion shares the fate of the line before it; other lines go by their own day.
        // With a limit of 10 May, an event about 9 May goes together with its completion, while
        // one about 10 May stays, as does a line without a valid day.
        if (IsDone(line) ? dropped : day.isValid() && day < limit && !IsRetention(line)) {
            changed = dropped = true;
            continue;
        }
        dropped = false;
        kept += line.toUtf8() + "\r\n";
    }
    if (!changed)
        return {};
    return SafeWrite::Replace(Path(), kept);
}

} // namespace ChangeLog
