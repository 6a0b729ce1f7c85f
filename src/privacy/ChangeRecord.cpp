/*
 * Appends changes to the log and passes each result to Told, which limits the warnings through one
 * flag shared by all callers.
 */
#include "ChangeRecord.h"

#include "platform/Clock.h"
#include "platform/MsgBox.h"

namespace ChangeRecord {

namespace {
bool warned = false;
}

bool Write(ChangeLog::Kind kind, const QDate& day, const QString& before, const QString& after)
{
    const bool written = ChangeLog::Append({Clock::now(), kind, day, before, after}).ok();
    Told(written);
    return written;
}

void EntryChanged(const QString& before, const QString& after)
{
    if (ChangeLog::EntryDataDiffers(before, after))
        Write(ChangeLog::Kind::EntryChanged, Clock::today(), before, after);
}

void Told(bool written)
{
    if (written) {
        // A success arms the warning again: failed, failed, written, failed shows two messages.
        warned = false;
        return;
    }
    if (warned)
        return;
    // Set before the message, so a failure reported while it is open adds no second one.
    warned = true;
    MsgBox::Show(QStringLiteral("Attenzione: impossibile aggiornare il registro delle modifiche."));
}

} // namespace ChangeRecord
