/*
 * Asks for the access password a second time and ends as accepted only when PasswordCheck finds a
 * match. TfrmImpostazioni::Open waits for that result before it opens the settings.
 */
#include "gui/privacy/ConfermaPassword.h"
#include "ui_ConfermaPassword.h"

#include "gui/access/PasswordCheck.h"
#include "widgets/DialogLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/PasswordEntry.h"

TfrmConfermaPassword::TfrmConfermaPassword(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmConfermaPassword>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(388, 214));
    ui->txtPassword->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    ui->lblMemory->hide();

    // The entry helper is given the same handler as the OK button, so both routes go through one
    // check.
    m_entry = std::make_unique<PasswordEntry>(ui->txtPassword, ui->effPassword, ui->cmdOK,
                                              [this] { cmdOKClick(); });
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmConfermaPassword::cmdOKClick);
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, &TfrmConfermaPassword::cmdAnnullaClick);
}

TfrmConfermaPassword::~TfrmConfermaPassword() = default;

void TfrmConfermaPassword::FormShow()
{
    ui->txtPassword->setFocus();
}

void TfrmConfermaPassword::cmdOKClick()
{
    // A wrong password leaves the dialog open for another try; only Annulla is wired here to
    // reject.
    if (PasswordCheck::Matches(ui->txtPassword, ui->lblMemory))
        accept();
}

void TfrmConfermaPassword::cmdAnnullaClick()
{
    reject();
}
