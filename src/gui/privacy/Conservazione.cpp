/*
 * Offers the deletion of registers that are older than the stored retention period.
 * CheckAfterLogin is the way in: it reads the period, asks Retention which days are due and opens
 * the dialog only when there are some. Fill keeps the period and the days, and btnEliminaClick
 * later deletes from those same members, so the desk confirms the list it was shown. Postponing
 * changes nothing on the disk.
 */
#include "gui/privacy/Conservazione.h"
#include "ui_Conservazione.h"

#include "core/access/PasswordStore.h"
#include "core/io/Clock.h"
#include "core/privacy/Settings.h"
#include "core/shared/SharedDesk.h"
#include "core/text/FormatSettings.h"
#include "gui/privacy/ChangeLogWriter.h"
#include "widgets/DialogLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"
#include "widgets/TListBox.h"

#include <QFileInfo>

namespace {

// Each day with its visits, then every file of it that goes.
QStringList Items(const QList<Retention::Day>& days)
{
    QStringList items;
    for (const Retention::Day& day : days) {
        QString heading = FormatSettings::DateToStr(day.date);
        // The missing file is tested first, because a visit count says something only where there
        // is a day file; a negative count marks one that could not be read. With a file, 1 gives
        // "1 visita", while 0 and 5 give "0 visite" and "5 visite".
        if (day.dayFile.isEmpty())
            heading += QStringLiteral(" - nessun registro");
        else if (day.visits < 0)
            heading += QStringLiteral(" - registro non leggibile");
        else
            heading += day.visits == 1 ? QStringLiteral(" - 1 visita")
                                       : QStringLiteral(" - %1 visite").arg(day.visits);
        items << heading;
        for (const QString& file : day.files)
            items << QStringLiteral("    ") + QFileInfo(file).fileName();
    }
    return items;
}

} // namespace

TfrmConservazione::TfrmConservazione(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmConservazione>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(600, 440));
    ui->lstRegistri->setFont(Look::font(QStringLiteral("Verdana"), 12));
    ui->lstRegistri->setAccessibleName(QStringLiteral("Registri da eliminare"));
    connect(ui->btnElimina, &QPushButton::clicked, this, &TfrmConservazione::btnEliminaClick);
    connect(ui->btnRimanda, &QPushButton::clicked, this, &TfrmConservazione::btnRimandaClick);
}

TfrmConservazione::~TfrmConservazione() = default;

void TfrmConservazione::Fill(int months, const QList<Retention::Day>& days)
{
    // Both values are copied, since the caller's are local to CheckAfterLogin and the deletion
    // needs them after the list is on screen.
    m_months = months;
    m_days = days;
    ui->lblMessaggio->setText(QStringLiteral("I registri seguenti hanno superato il periodo di "
                                             "conservazione di %1 e saranno eliminati:")
                                  .arg(Settings::MonthsText(months)));
    ui->lstRegistri->setItems(Items(days));
}

void TfrmConservazione::FormShow()
{
    // The focus starts on the button that postpones, so a key pressed too soon does not start a
    // deletion.
    ui->btnRimanda->setFocus();
}

void TfrmConservazione::CheckAfterLogin(QWidget* owner)
{
    const Result<Settings::Values> settings = Settings::Read(PasswordStore::Path());
    // An unreadable store or a period of zero or less means that nothing is ever proposed for
    // deletion.
    if (!settings || settings->conservazioneMesi <= 0)
        return;
    const QList<Retention::Day> days = Retention::Due(Clock::today(), settings->conservazioneMesi);
    if (days.isEmpty())
        return;
    Navigation::OpenDialog<TfrmConservazione>(
        owner, [&](TfrmConservazione& dialog) { dialog.Fill(settings->conservazioneMesi, days); });
}

void TfrmConservazione::btnEliminaClick()
{
    const qsizetype days = m_days.size();
    if (!MsgBox::Confirm(days == 1 ? QStringLiteral("Eliminare definitivamente 1 registro "
                                                    "giornaliero? I conteggi anonimi restano "
                                                    "nelle statistiche.")
                                   : QStringLiteral("Eliminare definitivamente %1 registri "
                                                    "giornalieri? I conteggi anonimi restano "
                                                    "nelle statistiche.")
                                         .arg(days),
                         MsgBox::Default::No))
        return;
    // The limit is worked out again from today's date at the click; only the number of months
    // comes from Fill.
    const Retention::Outcome outcome =
        Retention::Delete(m_days, Retention::Limit(Clock::today(), m_months), Clock::now());
    // When the anonymous counts cannot be saved, the window closes as rejected, before other desks
    // are told or a total is shown.
    if (!outcome.countError.isEmpty()) {
        MsgBox::Show(QStringLiteral("Attenzione: impossibile aggiornare il file Statistiche.csv; "
                                    "i registri non sono stati eliminati."));
        reject();
        return;
    }
    // The other desks of a shared register forget these days too.
    if (SharedDesk* desk = SharedDesk::Active())
        for (const Retention::Day& day : std::as_const(m_days))
            desk->DayRemoved(day.date);
    // Files that stayed behind are named one by one, and the total of removed days still follows.
    for (const QString& name : outcome.notRemoved)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile eliminare il file %1.").arg(name));
    ChangeLogWriter::Told(outcome.logged);
    MsgBox::Show(
        outcome.daysRemoved == 1
            ? QStringLiteral("Eliminato 1 registro giornaliero.")
            : QStringLiteral("Eliminati %1 registri giornalieri.").arg(outcome.daysRemoved));
    accept();
}

void TfrmConservazione::btnRimandaClick()
{
    reject();
}
