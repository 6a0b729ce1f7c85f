/*
 * Shows the start menu and turns each click into a call to the navigator, a dialog or the website.
 * The navigator opens the other screens with this window as the one being left or covered. Apart
 * from that the window keeps one thing, the day of the last retention check, and closing it ends
 * the program.
 */
#include "gui/start/Avvio.h"
#include "ui_Avvio.h"

#include "core/BuildSettings.h"
#include "core/io/Clock.h"
#include "gui/help/HelpTopics.h"
#include "gui/start/Info.h"
#include "gui/start/Splash.h"
#include "widgets/Look.h"
#include "widgets/Navigation.h"
#include "widgets/Navigator.h"
#include "widgets/OpenURL.h"
#include "widgets/WindowShortcut.h"

#include <QTimer>

TfrmAvvio::TfrmAvvio(Navigator& screens, QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TfrmAvvio>()), m_screens(screens)
{
    ui->setupUi(this);
    setWindowState(Qt::WindowMaximized);
    setBackgroundGradient(Look::argb(0xFF6792B7), Look::argb(0xFFFFFFFF));
    // The strip is a picture, so a screen reader depends on this text to announce its credit line
    // and web address.
    ui->imgSito->setAccessibleName(QString::fromUtf8(BuildSettings::CreditLine) +
                                   QStringLiteral(", ") +
                                   QString::fromUtf8(BuildSettings::WebsiteHost));
    // The maker's strip opens the website: a link.
    ui->imgSito->setLink(true);

    // Picture and button of the same entry share one slot, here and for the archive, so both lead
    // to the same screen.
    connect(ui->imgOdierne, &TImage::clicked, this, &TfrmAvvio::imgOdierneClick);
    connect(ui->btnOdierne, &TImage::clicked, this, &TfrmAvvio::imgOdierneClick);
    connect(ui->imgStorico, &TImage::clicked, this, &TfrmAvvio::imgStoricoClick);
    connect(ui->btnStorico, &TImage::clicked, this, &TfrmAvvio::imgStoricoClick);
    connect(ui->imgEsci, &TImage::clicked, this, &TfrmAvvio::imgEsciClick);
    connect(ui->imgSito, &TImage::clicked, this, &TfrmAvvio::imgSitoClick);
    connect(ui->imgInfo, &TImage::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(ui->imgGuida, &TImage::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(ui->imgCopyright, &TImage::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(ui->imgImpostazioni, &TImage::clicked, this, &TfrmAvvio::imgImpostazioniClick);
    connect(ui->imgStatistiche, &TImage::clicked, this, &TfrmAvvio::imgStatisticheClick);
    // Pictures that take no focus, as every picture here; their mnemonics
    // are underlined in them.
    WindowShortcut::Add(this, QKeySequence(Qt::ALT | Qt::Key_I),
                        [this] { imgImpostazioniClick(); });
    WindowShortcut::Add(this, QKeySequence(Qt::ALT | Qt::Key_S), [this] { imgStatisticheClick(); });
}

TfrmAvvio::~TfrmAvvio() = default;

// Once a day, after the login has given way: the dialog comes over the start
// menu, not over the window that is leaving.
void TfrmAvvio::FormShow()
{
    // The date starts out null and never equals today, so the first showing checks. If the program
    // runs overnight, the next showing on the new day checks again.
    if (m_retentionChecked == Clock::today())
        return;
    // Noted before the check is queued, so a second showing on the same day does not queue
    // another.
    m_retentionChecked = Clock::today();
    // A zero delay runs the check from the event loop, once this showing has returned; by then the
    // menu may have been left, hence the test for visibility. With this as context, the call is
    // dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_screens.CheckRetention(this);
    });
}

bool TfrmAvvio::FormClose()
{
    // Closing the menu by any route ends the program, as no other screen is opened from here.
    Navigation::Terminate();
    return true;
}

void TfrmAvvio::imgOdierneClick()
{
    m_screens.ShowTodayRegister(this);
}

void TfrmAvvio::imgStoricoClick()
{
    m_screens.ShowArchiveDates(this);
}

void TfrmAvvio::imgEsciClick()
{
    Navigation::Terminate();
}

void TfrmAvvio::imgSitoClick()
{
    TMisc::Open(QString::fromUtf8(BuildSettings::Website));
}

void TfrmAvvio::imgInfoClick()
{
    Navigation::OpenDialog<TfrmInfo>(this);
}

void TfrmAvvio::imgGuidaClick()
{
    m_screens.ShowHelp(this, HelpTopics::StartMenu());
}

void TfrmAvvio::imgCopyrightClick()
{
    Navigation::OpenDialog<TfrmSplash>(this);
}

void TfrmAvvio::imgImpostazioniClick()
{
    m_screens.ShowSettings(this);
}

void TfrmAvvio::imgStatisticheClick()
{
    m_screens.ShowStatistics(this);
}
