#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Every kind of file the program writes in its folder, known by its name:
// whether it holds visitors' data, the day its name gives, and when it goes.
// The retention of the registers and the clean-up at start-up go by this
// table; a name that none of its kinds has is not the program's, and is never
// touched.
namespace FileKinds {

enum class Goes {
    // Kept until its day is past the retention period.
    WithItsDay,
    // Removed by the program once it has served; should it stay, it goes with
    // its day.
    AfterUse,
    // The program's own for as long as the program is there.
    Never,
};

enum class Id {
    DayFile,
    Journal,
    DamagedJournal,
    UnreadJournal,
    UnreadDayFile,
    OutsideDayFile,
    ExpectedList,
    UnreadExpectedList,
    RollCallOutcome,
    RollCallUnended,
    RollCallUnderWay,
    UnreadRollCall,
    Temporary,
    GuidePart,
    PasswordStore,
    Counts,
    Notice,
    ChangeLog,
    Lock,
    Guide,
    Fonts,
    ProgramLibraries,
    DeskCertificates,
    SharedChanges,
    DeskState,
};

struct Kind
{
    Id id;
    // The name as the README's table of files writes it.
    QString shown;
    // Holds names, pass numbers, notes or times of visitors.
    bool personal;
    Goes goes;
    // Written in place of a file and renamed to it, or removed, when the write
    // ends: one that an interrupted write left goes at the next start.
    bool temporary;
};

const QList<Kind>& All();

struct Found
{
    // Nothing for a name that is not the program's.
    const Kind* kind = nullptr;
    // The day the name gives; none for a kind of no day.
    QDate day;
};
Found Of(const QString& fileName);

// The suffix of the temporary file a save writes before it takes the file's
// place.
inline constexpr char TemporarySuffix[] = ".accolix-tmp";

// Removes from the folder the temporary files that interrupted writes left.
void RemoveStrayTemporaries(const QString& folder);

} // namespace FileKinds
