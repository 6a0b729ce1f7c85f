/*
 * Takes the access password and opens the start menu only when PasswordCheck::Matches accepts it.
 * The constructor creates the widgets, then wires the buttons to their handlers, with cmdOKClick
 * also handed to the entry helper. The check works on the password field and a hidden label, which
 * Clear empties together and the two accessors expose to other code.
 */
#include "gui/access/Password.h"
#include "ui_Password.h"

#include "core/BuildSettings.h"
#include "core/access/PasswordStore.h"
#include "gui/access/PasswordCheck.h"
#include "gui/start/Startup.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"
#include "widgets/Navigator.h"
#include "widgets/PasswordEntry.h"

TfrmPassword::TfrmPassword(Navigator& screens, QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TfrmPassword>()), m_screens(screens)
{
    // Creates the widgets behind the ui pointers, so it comes before every other use of them.
    ui->setupUi(this);
    // What the picture says, for those who cannot see it.
    ui->imgLogo->setAccessibleName(QStringLiteral("Password del primo accesso: ") +
                                   QString::fromUtf8(BuildSettings::InitialPassword));
    ui->imgLogo->setAccessibleDescription(
        QStringLiteral("Proteggi il programma con una password a tua scelta."));
    setFixedLook(QSize(388, 405));
    setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));
    ui->lblRigo05->setFont(Look::font(QStringLiteral("Verdana"), 12));
    // The label's size depends on its font, so it is fitted only after the font is set.
    ui->lblRigo05->adjustSize();
    ui->txtPassword->setFont(Look::font(QStringLiteral("Verdana"), 14, true));
    // The check puts the stored password into this label, so it must stay hidden.
    ui->lblMemory->hide();

    m_entry = std::make_unique<PasswordEntry>(ui->txtPassword, ui->effPassword, ui->cmdOK,
                                              [this] { cmdOKClick(); });
    connect(ui->cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(ui->cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(ui->btnCambiaPassword, &QPushButton::clicked, this,
            &TfrmPassword::btnCambiaPasswordClick);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them.
TfrmPassword::~TfrmPassword() = default;

QLineEdit* TfrmPassword::txtPassword() const
{
    return ui->txtPassword;
}

QLabel* TfrmPassword::lblMemory() const
{
    return ui->lblMemory;
}

void TfrmPassword::FormShow()
{
    activateWindow();
    ui->txtPassword->setFocus();
}

bool TfrmPassword::FormClose()
{
    // The main window: closing it ends the program.
    Navigation::Terminate();
    return true;
}

void TfrmPassword::Clear()
{
    ui->txtPassword->clear();
    ui->lblMemory->clear();
}

void TfrmPassword::FocusPassword()
{
    ui->txtPassword->setFocus();
}

void TfrmPassword::cmdOKClick()
{
    // On a mismatch or an unreadable store the check has already told the user, so the window just
    // stays open.
    if (!PasswordCheck::Matches(ui->txtPassword, ui->lblMemory))
        return;
    m_screens.ShowStartMenu(this);
    Startup::ShowNotices();
}

void TfrmPassword::cmdEsciClick()
{
    close();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    m_screens.ShowChangePassword(this);
}
