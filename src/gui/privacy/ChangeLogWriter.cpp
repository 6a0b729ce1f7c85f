/*
 * Appends time-stamped change events to the log and warns the operator once per run of failures:
 * the caller keeps Write's result, makes its change and hands the result to Made, which reports
 * through Told.
 */
#include "gui/privacy/ChangeLogWriter.h"

#include "core/io/Clock.h"
#include "widgets/MsgBox.h"

namespace ChangeLogWriter {

namespace {
bool warned = false;
}

bool Write(ChangeLog::Kind kind, const QDate& day, const QString& before, const QString& after)
{
    return ChangeLog::Append({Clock::now(), kind, day, before, after}).ok();
}

void Made(bool logged)
{
    // When the event was not logged, && skips Done, so no completion is written without its event.
    Told(logged && ChangeLog::Done(Clock::now()).ok());
}

void Told(bool written)
{
    if (written) {
        warned = false;
        return;
    }
    if (warned)
        return;
    warned = true;
    MsgBox::Show(QStringLiteral("Attenzione: impossibile aggiornare il registro delle modifiche."));
}

} // namespace ChangeLogWriter
