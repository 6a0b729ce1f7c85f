/*
 * Recognises the program's files by name alone and clears out leftover temporaries. One static
 * table pairs kinds with name patterns, which are compiled on first use; Of tries them in table
 * order and returns a pointer into that table, with the day read from the name.
 * RemoveStrayTemporaries asks Of about each name in a folder and deletes the regular files whose
 * kind is marked temporary, so that flag in a table row decides what gets deleted.
 */
#include "core/io/FileKinds.h"

#include "core/io/FileAccess.h"
#include "core/io/Log.h"

#include <QDir>
#include <QRegularExpression>

namespace FileKinds {

namespace {

using enum Goes;

// One row of the table. A null pattern keeps the row out of compiled(), so its kind must be
// recognised some other way.
struct Named
{
    Kind kind;
    // The name's pattern: DATE stands for the day, COPY for the number a
    // copy kept aside takes when its name is in use (".2", ".3", …).
    const char* pattern;
};

// The temporary files of every other kind are found by their suffix.
const Named Table[] = {
    {{Id::DayFile, "Registro_Visite_del_DD_MM_YYYY.acx", true, WithItsDay, false},
     "Registro_Visite_del_DATE\\.acx"},
    {{Id::Journal, "Registro_Visite_del_DD_MM_YYYY.acx.recovery", true, AfterUse, false},
     "Registro_Visite_del_DATE\\.acx\\.recovery"},
    {{Id::DamagedJournal, "Registro_Visite_del_DD_MM_YYYY.acx.recovery.danneggiato", true,
      WithItsDay, false},
     "Registro_Visite_del_DATE\\.acx\\.recovery\\.danneggiatoCOPY"},
    {{Id::UnreadJournal, "Registro_Visite_del_DD_MM_YYYY.acx.recovery.illeggibile", true,
      WithItsDay, false},
     "Registro_Visite_del_DATE\\.acx\\.recovery\\.illeggibileCOPY"},
    {{Id::UnreadDayFile, "Registro_Visite_del_DD_MM_YYYY.acx.illeggibile", true, WithItsDay, false},
     "Registro_Visite_del_DATE\\.acx\\.illeggibileCOPY"},
    {{Id::OutsideDayFile, "Registro_Visite_del_DD_MM_YYYY.acx.esterno", true, WithItsDay, false},
     "Registro_Visite_del_DATE\\.acx\\.esternoCOPY"},
    // Every desk's changes of a day, when the register is shared.
    {{Id::SharedChanges, "Registro_Visite_del_DD_MM_YYYY.acx.condiviso", true, WithItsDay, false},
     "Registro_Visite_del_DATE\\.acx\\.condiviso"},
    {{Id::ExpectedList, "Visitatori_Attesi_del_DD_MM_YYYY.txt", true, WithItsDay, false},
     "Visitatori_Attesi_del_DATE\\.txt"},
    {{Id::UnreadExpectedList, "Visitatori_Attesi_del_DD_MM_YYYY.txt.illeggibile", true, WithItsDay,
      false},
     "Visitatori_Attesi_del_DATE\\.txt\\.illeggibileCOPY"},
    {{Id::RollCallOutcome, "Appello_del_DD_MM_YYYY_HH_MM.txt", true, WithItsDay, false},
     "Appello_del_DATE_\\d{2}_\\d{2}\\.txt"},
    {{Id::RollCallUnended, "Appello_del_DD_MM_YYYY_HH_MM.txt.non_terminato", true, WithItsDay,
      false},
     "Appello_del_DATE_\\d{2}_\\d{2}\\.txt\\.non_terminatoCOPY"},
    {{Id::RollCallUnderWay, "Appello_in_corso.txt", true, AfterUse, false},
     "Appello_in_corso\\.txt"},
    {{Id::UnreadRollCall, "Appello_in_corso_del_DD_MM_YYYY.txt.illeggibile", true, WithItsDay,
      false},
     "Appello_in_corso_del_DATE\\.txt\\.illeggibileCOPY"},
    {{Id::Temporary, "NAME.accolix-tmp", true, AfterUse, true}, nullptr},
    {{Id::GuidePart, "Guida.pdf.part", false, AfterUse, true}, "Guida\\.pdf\\.part"},
    {{Id::PasswordStore, "unins000.dll", false, Never, false}, "unins000\\.dll"},
    {{Id::Counts, "Statistiche.csv", false, Never, false}, "Statistiche\\.csv"},
    {{Id::Notice, "Informativa.txt", false, Never, false}, "Informativa\\.txt"},
    // Its lines about a day go with that day.
    {{Id::ChangeLog, "Registro_Modifiche.txt", true, Never, false}, "Registro_Modifiche\\.txt"},
    {{Id::Lock, "Accolix.lock", false, AfterUse, false}, "Accolix\\.lock"},
    {{Id::Guide, "Guida.pdf", false, Never, false}, "Guida\\.pdf"},
    {{Id::Fonts, "fonts/", false, Never, false}, "fonts"},
    // Beside the program on Linux, loaded on first use.
    {{Id::ProgramLibraries, "libaccolix_printing.so", false, Never, false},
     "libaccolix_printing\\.so|libaccolix_svg\\.so"},
    // Made by the script that adds a desk to a shared register.
    {{Id::DeskCertificates, "Postazione.crt", false, Never, false},
     "Postazione\\.crt|Postazione\\.key|Autorita\\.crt"},
    // What a desk that shares its register has sent and received: numbers.
    {{Id::DeskState, "Condivisione.stato", false, Never, false}, "Condivisione\\.stato"},
};

struct Compiled
{
    const Kind* kind;
    QRegularExpression name;
};

// Built once, at the first call, then shared. The kind pointers lead into Table, which lasts as
// long as the program.
const QList<Compiled>& compiled()
{
    static const QList<Compiled> all = [] {
        QList<Compiled> list;
        // By reference, because the address of the row's kind is kept; that of a loop copy would
        // dangle.
        for (const Named& named : Table) {
            if (!named.pattern)
                continue;
            QString pattern = QString::fromLatin1(named.pattern);
            // Of takes a third capture as the sign of a dated name, so any other group in a
            // pattern has to be non-capturing.
            pattern.replace(QStringLiteral("DATE"),
                            QStringLiteral("(?<day>\\d{2})_(?<month>\\d{2})_(?<year>\\d{4})"));
            // The number is optional and has no leading zero: an empty ending and ".2" match, ".0"
            // and ".02" do not.
            pattern.replace(QStringLiteral("COPY"), QStringLiteral("(?:\\.[1-9]\\d*)?"));
            // Without the group, ^ would bind to the first alternative alone and $ to the last,
            // and "libaccolix_printing.so.bak" would match.
            list.append({&named.kind, QRegularExpression(QStringLiteral("^(?:") + pattern +
                                                         QStringLiteral(")$"))});
        }
        return list;
    }();
    return all;
}

// Finds the row by its id, as it has no pattern. Table must keep this row: reaching the end of the
// loop is undefined behaviour.
const Kind& temporaryKind()
{
    for (const Named& named : Table)
        if (named.kind.id == Id::Temporary)
            return named.kind;
    Q_UNREACHABLE();
}

} // namespace

// Copies of the kinds, in table order. Of points into Table instead, so compare kinds by id, not
// by address.
const QList<Kind>& All()
{
    static const QList<Kind> kinds = [] {
        QList<Kind> list;
        for (const Named& named : Table)
            list.append(named.kind);
        return list;
    }();
    return kinds;
}

Found Of(const QString& fileName)
{
    const QLatin1StringView temporary(TemporarySuffix);
    if (fileName.endsWith(temporary)) {
        // The rest of the name must itself be known:
        // "Registro_Visite_del_05_03_2024.acx.accolix-tmp" is looked up without its suffix and
        // gives the temporary kind with the day 5 March 2024.
        const Found of = Of(fileName.chopped(temporary.size()));
        // A temporary of a temporary is refused, such as a doubled suffix or
        // "Guida.pdf.part.accolix-tmp".
        if (!of.kind || of.kind->temporary)
            return {};
        return {&temporaryKind(), of.day};
    }
    for (const Compiled& c : compiled()) {
        const QRegularExpressionMatch match = c.name.match(fileName);
        if (!match.hasMatch())
            continue;
        Found found{c.kind, {}};
        // Undated patterns capture nothing, so their day stays invalid; callers must check it
        // before use.
        if (match.lastCapturedIndex() >= 3) {
            found.day = QDate(match.captured(u"year").toInt(), match.captured(u"month").toInt(),
                              match.captured(u"day").toInt());
            // No such day: not a name this program gives.
            if (!found.day.isValid())
                return {};
        }
        return found;
    }
    return {};
}

// Goes by name, not age: a temporary still being written looks the same as a stray one, so call
// this only while no save is under way in the folder.
void RemoveStrayTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const Found found = Of(name);
        if (!found.kind || !found.kind->temporary)
            continue;
        const QString path = dir.filePath(name);
        // The listing may include links to files; KindOf does not follow them, so a link bearing a
        // temporary's name stays. A failed removal does not stop the loop.
        if (FileAccess::KindOf(path) == FileAccess::Kind::Regular && FileAccess::Remove(path))
            qCInfo(lcAccolix).noquote()
                << "Removed the temporary file of an interrupted write:" << path;
    }
}

} // namespace FileKinds
