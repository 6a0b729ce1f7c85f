/*
 * Lets the operator edit the stored settings once the password has been confirmed. The constructor
 * loads them into the fields and keeps them in m_stored; saving compares the cleaned fields with
 * that copy, logs the difference and then writes the file. The privacy notice and the log of
 * changes open from here as further dialogs.
 */
#include "Impostazioni.h"
#include "ui_Impostazioni.h"

#include "access/PasswordStore.h"
#include "platform/Look.h"
#include "platform/MsgBox.h"
#include "platform/Navigation.h"
#include "privacy/ChangeRecord.h"
#include "privacy/ConfermaPassword.h"
#include "privacy/DialogLook.h"
#include "privacy/Informativa.h"
#include "privacy/RegistroModifiche.h"

TfrmImpostazioni::TfrmImpostazioni(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmImpostazioni>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(520, 430));
    ui->lblConservazione->setFont(Look::font(QStringLiteral("Verdana"), 11));
    // The same limits that Typed passes to Settings::Clean.
    ui->txtSede->setMaxLength(Settings::SedeLength);
    ui->txtTitolare->setMaxLength(Settings::TitolareLength);
    ui->txtContatto->setMaxLength(Settings::ContattoLength);
    // 0 is allowed and switches off the offer to delete old registers after login.
    ui->txtConservazione->setRange(0, Settings::MaxMonths);

    connect(ui->cmdSalva, &QPushButton::clicked, this, &TfrmImpostazioni::cmdSalvaClick);
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, &TfrmImpostazioni::cmdAnnullaClick);
    connect(ui->btnInformativa, &QPushButton::clicked, this,
            &TfrmImpostazioni::btnInformativaClick);
    connect(ui->btnRegistroModifiche, &QPushButton::clicked, this,
            &TfrmImpostazioni::btnRegistroModificheClick);

    Result<Settings::Values> stored = Settings::Read(PasswordStore::Path());
    if (!stored)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile leggere le impostazioni; sono "
                                    "mostrati i valori predefiniti."));
    // Also the values that cmdSalvaClick compares with and logs as the old ones, so after a failed
    // read these are the defaults.
    m_stored = stored.value_or(Settings::Values());
    ui->txtSede->setText(m_stored.sede);
    ui->txtTitolare->setText(m_stored.titolare);
    ui->txtContatto->setText(m_stored.contatto);
    ui->txtConservazione->setValue(m_stored.conservazioneMesi);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TfrmImpostazioni::~TfrmImpostazioni() = default;

void TfrmImpostazioni::Open(QWidget* owner)
{
    // The settings dialog is created only after the password dialog has been accepted; any other
    // result ends here.
    if (Nav::OpenDialog<TfrmConfermaPassword>(owner) == QDialog::Accepted)
        Nav::OpenDialog<TfrmImpostazioni>(owner);
}

void TfrmImpostazioni::FormShow()
{
    ui->txtSede->setFocus();
}

Settings::Values TfrmImpostazioni::Typed() const
{
    // The order has to match Settings::Values: venue, controller, contact, months. Saving and the
    // notice both take their values from here, so they see the same cleaned texts.
    return {Settings::Clean(ui->txtSede->text(), Settings::SedeLength),
            Settings::Clean(ui->txtTitolare->text(), Settings::TitolareLength),
            Settings::Clean(ui->txtContatto->text(), Settings::ContattoLength),
            ui->txtConservazione->value()};
}

void TfrmImpostazioni::cmdSalvaClick()
{
    const Settings::Values typed = Typed();
    // Nothing changed after cleaning: the dialog closes without a log line or a write to the file.
    if (typed == m_stored) {
        accept();
        return;
    }
    // The log's line is on the disk before the change.
    const bool logged =
        ChangeRecord::Write(ChangeLog::Kind::SettingsChanged, {}, Settings::Describe(m_stored),
                            Settings::Describe(typed));
    // The window stays open with the typed values, and m_stored still holds the old ones, so
    // another press tries again.
    if (!Settings::Write(PasswordStore::Path(), typed)) {
        MsgBox::Show(QStringLiteral("Attenzione: impossibile salvare le impostazioni."));
        return;
    }
    ChangeRecord::Made(logged);
    m_stored = typed;
    accept();
}

void TfrmImpostazioni::cmdAnnullaClick()
{
    reject();
}

void TfrmImpostazioni::btnInformativaClick()
{
    // The notice shows the fields as they are now, saved or not, so the operator can check it
    // before saving.
    const Settings::Values typed = Typed();
    Nav::OpenDialog<TfrmInformativa>(this, [&](TfrmInformativa& notice) { notice.Fill(typed); });
}

void TfrmImpostazioni::btnRegistroModificheClick()
{
    Nav::OpenDialog<TfrmRegistroModifiche>(this);
}
