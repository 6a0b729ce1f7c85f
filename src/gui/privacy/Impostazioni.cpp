/*
 * Edits the desk's settings in two independent groups, the general values and the sharing with a
 * server. Open lets the window appear only after TfrmConfermaPassword is accepted. The constructor
 * loads both groups into the fields and keeps them in m_stored and m_storedSharing, against which
 * cmdSalvaClick compares what was typed. The connection test and the privacy notice work from the
 * fields as they stand, so both can be tried before anything is saved.
 */
#include "gui/privacy/Impostazioni.h"
#include "ui_Impostazioni.h"

#include "core/access/PasswordStore.h"
#include "gui/privacy/ChangeLogWriter.h"
#include "gui/privacy/ConfermaPassword.h"
#include "gui/privacy/Informativa.h"
#include "gui/privacy/RegistroModifiche.h"
#include "network/ServerLink.h"
#include "widgets/DialogLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"

#include <QCoreApplication>

TfrmImpostazioni::TfrmImpostazioni(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmImpostazioni>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(900, 430));
    ui->lblConservazione->setFont(Look::font(QStringLiteral("Verdana"), 11));
    ui->lblConnessione->setFont(Look::font(QStringLiteral("Verdana"), 10));
    // The fields take the same limits that Typed and TypedSharing pass to Settings::Clean, so the
    // two must be changed together.
    ui->txtServer->setMaxLength(Settings::ServerLength);
    ui->txtDatabase->setMaxLength(Settings::DatabaseLength);
    ui->txtPostazione->setMaxLength(Settings::DeskLength);
    for (QLineEdit* file : {ui->txtCertificato, ui->txtChiave, ui->txtAutorita})
        file->setMaxLength(Settings::FileLength);
    ui->txtSede->setMaxLength(Settings::SedeLength);
    ui->txtTitolare->setMaxLength(Settings::TitolareLength);
    ui->txtContatto->setMaxLength(Settings::ContattoLength);
    // Zero must stay selectable: TfrmConservazione::CheckAfterLogin takes it as no retention
    // period and proposes no deletions.
    ui->txtConservazione->setRange(0, Settings::MaxMonths);

    connect(ui->cmdSalva, &QPushButton::clicked, this, &TfrmImpostazioni::cmdSalvaClick);
    connect(ui->cmdAnnulla, &QPushButton::clicked, this, &TfrmImpostazioni::cmdAnnullaClick);
    connect(ui->btnInformativa, &QPushButton::clicked, this,
            &TfrmImpostazioni::btnInformativaClick);
    connect(ui->btnRegistroModifiche, &QPushButton::clicked, this,
            &TfrmImpostazioni::btnRegistroModificheClick);
    connect(ui->btnProvaConnessione, &QPushButton::clicked, this,
            &TfrmImpostazioni::btnProvaConnessioneClick);

    Result<Settings::Values> stored = Settings::Read(PasswordStore::Path());
    if (!stored)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile leggere le impostazioni; sono "
                                    "mostrati i valori predefiniti."));
    m_stored = stored.value_or(Settings::Values());
    ui->txtSede->setText(m_stored.sede);
    ui->txtTitolare->setText(m_stored.titolare);
    ui->txtContatto->setText(m_stored.contatto);
    ui->txtConservazione->setValue(m_stored.conservazioneMesi);

    // Unreadable, the store was told about above; sharing stays off.
    m_storedSharing = Settings::ReadSharing(PasswordStore::Path()).value_or(Settings::Sharing());
    ui->chkCondividi->setChecked(m_storedSharing.active);
    ui->txtServer->setText(m_storedSharing.server);
    ui->txtPorta->setValue(m_storedSharing.port);
    ui->txtDatabase->setText(m_storedSharing.database);
    ui->txtPostazione->setText(m_storedSharing.desk);
    ui->txtCertificato->setText(m_storedSharing.certificate);
    ui->txtChiave->setText(m_storedSharing.key);
    ui->txtAutorita->setText(m_storedSharing.authority);
}

TfrmImpostazioni::~TfrmImpostazioni()
{
    // A test under way ends on its own thread, without this window.
    if (m_link && m_testing) {
        // Released from the unique_ptr, the link outlives the window; otherwise it would be
        // destroyed here in the middle of its test.
        ServerLink* link = m_link.release();
        // Cuts the connection to ServerLinkTested, which would touch the fields of a window that
        // is going away.
        link->disconnect(this);
        // From here the link deletes itself when its result arrives; the application as its parent
        // removes it at exit if no result ever comes.
        connect(link, &ServerLink::Tested, link, &QObject::deleteLater);
        link->setParent(QCoreApplication::instance());
    }
}

void TfrmImpostazioni::Open(QWidget* owner)
{
    // Any other end of the password dialog, such as Annulla, returns without opening the settings.
    if (Navigation::OpenDialog<TfrmConfermaPassword>(owner) == QDialog::Accepted)
        Navigation::OpenDialog<TfrmImpostazioni>(owner);
}

void TfrmImpostazioni::FormShow()
{
    ui->txtSede->setFocus();
}

Settings::Values TfrmImpostazioni::Typed() const
{
    // The braces fill Settings::Values by position, so the order here must follow its fields:
    // venue, controller, contact, months.
    return {Settings::Clean(ui->txtSede->text(), Settings::SedeLength),
            Settings::Clean(ui->txtTitolare->text(), Settings::TitolareLength),
            Settings::Clean(ui->txtContatto->text(), Settings::ContattoLength),
            ui->txtConservazione->value()};
}

Settings::Sharing TfrmImpostazioni::TypedSharing() const
{
    // Shared by saving and by the connection test, so a test uses exactly the values that a save
    // would write.
    Settings::Sharing sharing;
    sharing.active = ui->chkCondividi->isChecked();
    sharing.server = Settings::Clean(ui->txtServer->text(), Settings::ServerLength);
    sharing.port = ui->txtPorta->value();
    sharing.database = Settings::Clean(ui->txtDatabase->text(), Settings::DatabaseLength);
    sharing.desk = Settings::Clean(ui->txtPostazione->text(), Settings::DeskLength);
    sharing.certificate = Settings::Clean(ui->txtCertificato->text(), Settings::FileLength);
    sharing.key = Settings::Clean(ui->txtChiave->text(), Settings::FileLength);
    sharing.authority = Settings::Clean(ui->txtAutorita->text(), Settings::FileLength);
    return sharing;
}

void TfrmImpostazioni::cmdSalvaClick()
{
    // Each group is compared on its own: when only the port was changed, typed equals m_stored,
    // the first block is skipped and just the sharing is logged and written.
    const Settings::Values typed = Typed();
    const Settings::Sharing sharing = TypedSharing();
    // Only what changed is written: a desk that never shares keeps its store
    // byte for byte.
    // Each log line is on the disk before the change it records.
    if (typed != m_stored) {
        // The result of the logging does not stop the save; it is handed to Made, which is reached
        // only once the settings are written.
        const bool logged =
            ChangeLogWriter::Write(ChangeLog::Kind::SettingsChanged, {},
                                   Settings::Describe(m_stored), Settings::Describe(typed));
        if (!Settings::Write(PasswordStore::Path(), typed)) {
            MsgBox::Show(QStringLiteral("Attenzione: impossibile salvare le impostazioni."));
            return;
        }
        ChangeLogWriter::Made(logged);
        // The baseline moves on at once, because the sharing below may still fail and keep the
        // window open. A second click then does not log and write these values again.
        m_stored = typed;
    }
    if (sharing != m_storedSharing) {
        const bool logged = ChangeLogWriter::Write(ChangeLog::Kind::SettingsChanged, {},
                                                   Settings::DescribeSharing(m_storedSharing),
                                                   Settings::DescribeSharing(sharing));
        // A failure here leaves the window open with the general values already saved; only the
        // sharing remains to be tried again.
        if (!Settings::WriteSharing(PasswordStore::Path(), sharing)) {
            MsgBox::Show(QStringLiteral("Attenzione: impossibile salvare le impostazioni."));
            return;
        }
        ChangeLogWriter::Made(logged);
        m_storedSharing = sharing;
    }
    accept();
}

void TfrmImpostazioni::btnProvaConnessioneClick()
{
    // The link is created at the first test and kept for later ones. Connecting it only here means
    // that each result is delivered once, however often the button is pressed.
    if (!m_link) {
        m_link = std::make_unique<ServerLink>();
        connect(m_link.get(), &ServerLink::Tested, this, &TfrmImpostazioni::ServerLinkTested);
    }
    // The flag is set before Test, so that a result arriving during the call can clear it. The
    // destructor reads it to decide whether the link must be left to finish alone.
    m_testing = true;
    ui->btnProvaConnessione->setEnabled(false);
    ui->lblConnessione->setText(QStringLiteral("Prova in corso..."));
    m_link->Test(TypedSharing());
}

// The success flag is ignored, as the text alone tells the outcome; the button comes back either
// way, so a failed test can be repeated.
void TfrmImpostazioni::ServerLinkTested(bool, const QString& text)
{
    m_testing = false;
    ui->btnProvaConnessione->setEnabled(true);
    ui->lblConnessione->setText(text);
}

void TfrmImpostazioni::cmdAnnullaClick()
{
    reject();
}

void TfrmImpostazioni::btnInformativaClick()
{
    // The notice gets the typed values, not the stored ones, so its printout shows changes that
    // are not saved yet.
    const Settings::Values typed = Typed();
    Navigation::OpenDialog<TfrmInformativa>(this,
                                            [&](TfrmInformativa& notice) { notice.Fill(typed); });
}

void TfrmImpostazioni::btnRegistroModificheClick()
{
    Navigation::OpenDialog<TfrmRegistroModifiche>(this);
}
