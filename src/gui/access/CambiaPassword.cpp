/*
 * Changes the password after checking the old one and having the new one typed twice. Focus and
 * key events of the three fields pass through eventFilter to PasswordField, which finds the
 * handler in the m_fields table; the handlers light the active field, move the focus and keep OK
 * in step through UpdateOK. cmdOKClick does the real work in a strict order: the checks, the log
 * line, the password file, then the mark that the change was made. Closing leads back to the login
 * screen.
 */
#include "gui/access/CambiaPassword.h"
#include "ui_CambiaPassword.h"

#include "core/access/Crypt.h"
#include "core/access/PasswordStore.h"
#include "core/text/Text.h"
#include "gui/access/PasswordCheck.h"
#include "gui/privacy/ChangeLogWriter.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigator.h"

namespace {
// Shared by the check of the old password and the failed write of the new one.
const QString ModifyError =
    QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica della "
                   "password. Si consiglia di reinstallare il software.");
}

TfrmCambiaPassword::TfrmCambiaPassword(Navigator& screens, QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TfrmCambiaPassword>()), m_screens(screens)
{
    ui->setupUi(this);
    setFixedLook(QSize(411, 418));
    setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));
    for (QLabel* label : {ui->lblRigo05, ui->lblRigo06, ui->lblRigo07}) {
        label->setFont(Look::font(QStringLiteral("Verdana"), 12));
        label->adjustSize();
    }
    // Never seen: the label only carries the encoded password between the steps of cmdOKClick.
    ui->lblMemory->hide();

    // One row per field: the edit, then its enter, exit, key-up and key-down handlers. The order
    // within a row matters, as the handlers are told apart by position alone.
    m_fields = {
        {ui->txtPasswordOld, &TfrmCambiaPassword::txtPasswordOldEnter,
         &TfrmCambiaPassword::txtPasswordOldExit, &TfrmCambiaPassword::txtPasswordOldKeyUp,
         &TfrmCambiaPassword::txtPasswordOldKeyDown},
        {ui->txtPasswordNew, &TfrmCambiaPassword::txtPasswordNewEnter,
         &TfrmCambiaPassword::txtPasswordNewExit, &TfrmCambiaPassword::txtPasswordNewKeyUp,
         &TfrmCambiaPassword::txtPasswordNewKeyDown},
        {ui->txtConferma, &TfrmCambiaPassword::txtConfermaEnter,
         &TfrmCambiaPassword::txtConfermaExit, &TfrmCambiaPassword::txtConfermaKeyUp,
         &TfrmCambiaPassword::txtConfermaKeyDown},
    };
    // Comes after the table is filled, since it works from the rows.
    PasswordField::Install(this, m_fields);
    for (const auto& field : m_fields)
        field.edit->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    for (QWidget* highlight : {ui->effPasswordOld, ui->effPasswordNew, ui->effConferma})
        highlight->hide();

    connect(ui->txtPasswordOld, &QLineEdit::textChanged, this,
            &TfrmCambiaPassword::txtPasswordOldChange);
    connect(ui->txtPasswordNew, &QLineEdit::textChanged, this,
            &TfrmCambiaPassword::txtPasswordNewChange);
    connect(ui->txtConferma, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtConfermaChange);
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

TfrmCambiaPassword::~TfrmCambiaPassword() = default;

// No password stays from an earlier showing. Clearing a filled field emits textChanged, so
// UpdateOK also disables OK.
void TfrmCambiaPassword::FormShow()
{
    ui->txtPasswordOld->clear();
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->lblMemory->clear();
    activateWindow();
    ui->txtPasswordOld->setFocus();
}

bool TfrmCambiaPassword::FormClose()
{
    m_screens.ShowLogin(this);
    return true;
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event)
{
    // The base class sees an event only when Dispatch answers false.
    return PasswordField::Dispatch(this, m_fields, watched, event) ||
           TForm::eventFilter(watched, event);
}

void TfrmCambiaPassword::txtPasswordOldEnter()
{
    ui->effPasswordOld->show();
}

void TfrmCambiaPassword::txtPasswordOldExit()
{
    ui->effPasswordOld->hide();
}

void TfrmCambiaPassword::txtPasswordOldChange()
{
    UpdateOK();
}

void TfrmCambiaPassword::txtPasswordOldKeyUp()
{
    UpdateOK();
}

// The key-down handlers form a ring: old, new, confirmation, and back to old.
void TfrmCambiaPassword::txtPasswordOldKeyDown()
{
    ui->txtPasswordNew->setFocus();
}

void TfrmCambiaPassword::txtPasswordNewEnter()
{
    ui->effPasswordNew->show();
}

void TfrmCambiaPassword::txtPasswordNewExit()
{
    ui->effPasswordNew->hide();
}

void TfrmCambiaPassword::txtPasswordNewChange()
{
    UpdateOK();
}

void TfrmCambiaPassword::txtPasswordNewKeyUp()
{
    UpdateOK();
}

void TfrmCambiaPassword::txtPasswordNewKeyDown()
{
    ui->txtConferma->setFocus();
}

void TfrmCambiaPassword::txtConfermaEnter()
{
    ui->effConferma->show();
}

void TfrmCambiaPassword::txtConfermaExit()
{
    ui->effConferma->hide();
}

void TfrmCambiaPassword::txtConfermaChange()
{
    UpdateOK();
}

void TfrmCambiaPassword::txtConfermaKeyUp()
{
    UpdateOK();
}

// Enter never presses OK here: it goes round the three fields.
void TfrmCambiaPassword::txtConfermaKeyDown()
{
    ui->txtPasswordOld->setFocus();
}

// Tests only that something was typed. Text of blanks alone counts as empty, and whether the two
// new entries agree is left to cmdOKClick, which can explain the refusal.
void TfrmCambiaPassword::UpdateOK()
{
    ui->cmdOK->setEnabled(!Text::Trim(ui->txtPasswordOld->text()).isEmpty() &&
                          !Text::Trim(ui->txtPasswordNew->text()).isEmpty() &&
                          !Text::Trim(ui->txtConferma->text()).isEmpty());
}

// The old password stays in its field, so only the two new entries have to be typed again.
void TfrmCambiaPassword::RetypeNewPassword(const QString& message)
{
    MsgBox::Show(message);
    ui->txtPasswordNew->clear();
    ui->txtConferma->clear();
    ui->txtPasswordNew->setFocus();
}

// Nothing is logged or written until the old password, the confirmation and the characters have
// all passed; each refusal returns with the form still open.
void TfrmCambiaPassword::cmdOKClick()
{
    if (!PasswordCheck::Matches(
            ui->txtPasswordOld, ui->lblMemory,
            {ModifyError, QStringLiteral("Attenzione: vecchia password errata.")}))
        return;
    // Blanks at the ends do not count: "abc " and "abc" agree.
    if (Text::Trim(ui->txtPasswordNew->text()) != Text::Trim(ui->txtConferma->text())) {
        RetypeNewPassword(QStringLiteral("Attenzione: la nuova password non è stata confermata "
                                         "correttamente. E' necessario reinserire entrambi i "
                                         "valori."));
        return;
    }
    // The checks, the encoding and the write below all use this one string rather than the field's
    // raw text, so what is tested is what is stored.
    const QString newPassword = PasswordStore::Typed(ui->txtPasswordNew->text());
    // Stored by its low 8 bits, such a password could never be typed again.
    if (!PasswordStore::Storable(newPassword)) {
        RetypeNewPassword(
            QStringLiteral("Attenzione: la nuova password contiene caratteri non ammessi."));
        return;
    }

    ui->lblMemory->setText(Crypt::Encode(newPassword));
    // The log's line is on the disk before the change.
    const bool logged = ChangeLogWriter::Write(ChangeLog::Kind::PasswordChanged, {}, {}, {});
    // A failed write returns before Made, so the log line is not marked as carried out, and the
    // form stays open.
    if (!PasswordStore::WritePassword(PasswordStore::Path(), newPassword)) {
        MsgBox::Show(ModifyError);
        return;
    }
    // Takes the result of the earlier Write, which is why that is kept across the password's own
    // write.
    ChangeLogWriter::Made(logged);
    MsgBox::Show(QStringLiteral("Modifica della password completata con successo."));
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}
