#include "gui/privacy/ConfermaPassword.h"
#include "ui_ConfermaPassword.h"

#include "core/text/Text.h"
#include "gui/access/PasswordCheck.h"
#include "widgets/DialogLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"

TfrmConfermaPassword::TfrmConfermaPassword(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmConfermaPassword>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(388, 214));
    ui->txtPassword->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    ui->effPassword->hide();
    ui->lblMemory->hide();

    m_fields = {{ui->txtPassword, &TfrmConfermaPassword::txtPasswordEnter,
                 &TfrmConfermaPassword::txtPasswordExit, &TfrmConfermaPassword::txtPasswordKeyUp,
                 &TfrmConfermaPassword::txtPasswordKeyDown}};
    PasswordField::Install(this, m_fields);
    connect(ui->txtPassword, &QLineEdit::textChanged, this,
            &TfrmConfermaPassword::txtPasswordChange);
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmConfermaPassword::cmdOKClick);
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, &TfrmConfermaPassword::cmdAnnullaClick);
}

TfrmConfermaPassword::~TfrmConfermaPassword() = default;

void TfrmConfermaPassword::FormShow()
{
    ui->txtPassword->setFocus();
}

bool TfrmConfermaPassword::eventFilter(QObject* watched, QEvent* event)
{
    return PasswordField::Dispatch(this, m_fields, watched, event) ||
           TDialog::eventFilter(watched, event);
}

void TfrmConfermaPassword::txtPasswordEnter()
{
    ui->effPassword->show();
}

void TfrmConfermaPassword::txtPasswordExit()
{
    ui->effPassword->hide();
}

void TfrmConfermaPassword::txtPasswordChange()
{
    ui->cmdOK->setEnabled(!Text::Trim(ui->txtPassword->text()).isEmpty());
}

void TfrmConfermaPassword::txtPasswordKeyUp()
{
    txtPasswordChange();
}

void TfrmConfermaPassword::txtPasswordKeyDown()
{
    if (!Text::Trim(ui->txtPassword->text()).isEmpty())
        cmdOKClick();
}

void TfrmConfermaPassword::cmdOKClick()
{
    if (PasswordCheck::Matches(ui->txtPassword, ui->lblMemory))
        accept();
}

void TfrmConfermaPassword::cmdAnnullaClick()
{
    reject();
}
