/*
 * Turns the result of locking the program folder into a go or no-go for the start, and holds what
 * is found damaged in earlier runs' files as texts to show later. TidyEarlierRuns fills a list
 * that ShowNotices empties, so it has to run first for anything to appear.
 */
#include "gui/start/Startup.h"

#include "core/io/Clock.h"
#include "core/io/ProgramLock.h"
#include "core/register/TodayRegister.h"
#include "core/text/FormatSettings.h"
#include "widgets/MsgBox.h"

#include <QFileInfo>

namespace Startup {

namespace {
QStringList& notices()
{
    static QStringList list;
    return list;
}
} // namespace

QString DamagedJournalText(const QDate& day, const QString& keptPath)
{
    return QStringLiteral("Attenzione: la copia di sicurezza del registro del giorno %1 era "
                          "danneggiata. Le voci leggibili sono state recuperate; la copia è "
                          "stata conservata con il nome %2.")
        .arg(FormatSettings::DateToStr(day), QFileInfo(keptPath).fileName());
}

bool Begin(ProgramLock& lock)
{
    return Begin(lock.Acquire());
}

bool Begin(ProgramLock::Result locked)
{
    switch (locked) {
    case ProgramLock::HeldElsewhere:
        MsgBox::Show(QStringLiteral("Accolix è già in esecuzione da questa cartella."));
        return false;
    case ProgramLock::NotAFile:
        MsgBox::Show(QStringLiteral("Impossibile avviare Accolix: il file Accolix.lock nella "
                                    "cartella del programma non è un file normale. Rimuoverlo e "
                                    "riavviare il programma."));
        return false;
    case ProgramLock::Acquired:
    // Unlike the two cases above, a lock that is unavailable lets the start go on, with no
    // message, just as an acquired one does.
    case ProgramLock::Unavailable:
        break;
    }
    return true;
}

void TidyEarlierRuns()
{
    notices().clear();
    for (const TodayRegister::Damaged& d : TodayRegister::StartUp(Clock::today()))
        notices().append(DamagedJournalText(d.day, d.path));
}

void ShowNotices()
{
    // The list is emptied before the first box opens, so no text is shown twice, even if this is
    // called again meanwhile.
    const QStringList pending = std::exchange(notices(), {});
    for (const QString& text : pending)
        MsgBox::Show(text);
}

} // namespace Startup
