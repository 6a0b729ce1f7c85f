/*
 * Offers the registers that are past their retention period for deletion. CheckAfterLogin reads
 * the period, collects the days due and opens the dialog only when there are some; Fill stores and
 * lists them. The operator then deletes exactly the listed days or postpones, which changes
 * nothing.
 */
#include "Conservazione.h"
#include "ui_Conservazione.h"

#include "access/PasswordStore.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/Look.h"
#include "platform/MsgBox.h"
#include "platform/Navigation.h"
#include "platform/TListBox.h"
#include "privacy/ChangeRecord.h"
#include "privacy/DialogLook.h"
#include "privacy/Settings.h"

#include <QFileInfo>

namespace {

// Gives one line for the day file, if there is one, and one for each copy kept aside. A day with a
// file of 3 visits and one copy gives two lines; a day with copies alone gives just theirs.
QStringList Items(const QList<Retention::Day>& days)
{
    QStringList items;
    for (const Retention::Day& day : days) {
        const QString date = FormatSettings::DateToStr(day.date);
        if (!day.dayFile.isEmpty()) {
            // A negative count marks a register that could not be read; it is listed all the same,
            // since it is due too.
            if (day.visits < 0)
                items << date + QStringLiteral(" - registro non leggibile");
            else
                items << date + (day.visits == 1 ? QStringLiteral(" - 1 visita")
                                                 : QStringLiteral(" - %1 visite").arg(day.visits));
        }
        for (const QString& kept : day.kept)
            items << date + QStringLiteral(" - copia conservata a parte: ") +
                         QFileInfo(kept).fileName();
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
    // Kept for btnEliminaClick, so Fill has to run before the buttons can be used.
    m_months = months;
    m_days = days;
    ui->lblMessaggio->setText(QStringLiteral("I registri seguenti hanno superato il periodo di "
                                             "conservazione di %1 e saranno eliminati:")
                                  .arg(Settings::MonthsText(months)));
    ui->lstRegistri->setItems(Items(days));
}

void TfrmConservazione::FormShow()
{
    // Postponing has the focus at first, so a Space pressed too early deletes nothing.
    ui->btnRimanda->setFocus();
}

void TfrmConservazione::CheckAfterLogin(QWidget* owner)
{
    const Result<Settings::Values> settings = Settings::Read(PasswordStore::Path());
    // Settings that cannot be read, or a period of 0 months, mean that no deletion is offered.
    if (!settings || settings->conservazioneMesi <= 0)
        return;
    const QList<Retention::Day> days = Retention::Due(Clock::today(), settings->conservazioneMesi);
    if (days.isEmpty())
        return;
    Nav::OpenDialog<TfrmConservazione>(
        owner, [&](TfrmConservazione& dialog) { dialog.Fill(settings->conservazioneMesi, days); });
}

void TfrmConservazione::btnEliminaClick()
{
    // The days are those the operator saw, but the limit is worked out again from the date at the
    // press, which may have changed while the dialog stood open.
    const Retention::Outcome outcome =
        Retention::Delete(m_days, Retention::Limit(Clock::today(), m_months), Clock::now());
    // Without the update of the statistics the registers stay, so the dialog closes as if
    // postponed.
    if (!outcome.countError.isEmpty()) {
        MsgBox::Show(QStringLiteral("Attenzione: impossibile aggiornare il file Statistiche.csv; "
                                    "i registri non sono stati eliminati."));
        reject();
        return;
    }
    // Files that could not be removed are named one by one; the deletion still counts as done.
    for (const QString& name : outcome.notRemoved)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile eliminare il file %1.").arg(name));
    // The deletion brings its own log result, so only the warning is left to do here, under the
    // same once-only rule as other log failures.
    ChangeRecord::Told(outcome.logged);
    accept();
}

void TfrmConservazione::btnRimandaClick()
{
    reject();
}
