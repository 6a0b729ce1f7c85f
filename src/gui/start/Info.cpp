/*
 * Shows the information window, whose link hands the system a mail address with subject and text
 * already filled in.
 */
#include "gui/start/Info.h"
#include "ui_Info.h"

#include "core/BuildSettings.h"
#include "widgets/Link.h"
#include "widgets/Look.h"

TfrmInfo::TfrmInfo(QWidget* owner) : TDialog(owner), ui(std::make_unique<Ui::TfrmInfo>())
{
    ui->setupUi(this);
    setFixedLook(QSize(473, 579));
    setBackgroundGradient(Look::argb(0xFF000000), Look::argb(0xFFFFFFFF));

    ui->btnChiudi->setFont(Look::font(QStringLiteral("Verdana"), 12));
    // Only the address is displayed; the full link is built by MailLink when the click comes.
    ui->lnkWeb->setText(QString::fromUtf8(BuildSettings::ContactEmail));
    ui->lnkWeb->setLinkLook();

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    // The picture is connected together with the label, yet all three handlers act on lnkWeb.
    Link::Connect(this, ui->lnkWeb, ui->imgEmail, &TfrmInfo::lnkWebClick,
                  &TfrmInfo::lnkWebMouseDown, &TfrmInfo::lnkWebMouseUp);
}

TfrmInfo::~TfrmInfo() = default;

// Static and built from constants alone, so it can be called without opening the window. The
// quotes keep the blanks in subject and body within one argument.
QString TfrmInfo::MailLink()
{
    // The parts go unencoded: the system's mail program reads them as they are.
    return QLatin1Char('"') + QStringLiteral("mailto:") +
           QString::fromUtf8(BuildSettings::ContactEmail) +
           QStringLiteral("?subject=Software Accolix&body=Salve, desidererei avere le seguenti "
                          "informazioni sul software in oggetto:") +
           QLatin1Char('"');
}

void TfrmInfo::lnkWebClick()
{
    Link::Open(ui->lnkWeb, MailLink());
}

void TfrmInfo::lnkWebMouseDown()
{
    Link::Down(ui->lnkWeb);
}

void TfrmInfo::lnkWebMouseUp()
{
    Link::Up(ui->lnkWeb);
}

void TfrmInfo::btnChiudiClick()
{
    close();
}
