/*
 * Shows a fixed-size window with a contact address and a picture, both of which open the same mail
 * link. Pressing and releasing only recolour the address; the click is what hands the link to the
 * system.
 */
#include "Info.h"
#include "ui_Info.h"

#include "app/BuildSettings.h"
#include "app/OpenURL.h"
#include "platform/Look.h"

TfrmInfo::TfrmInfo(QWidget* owner) : TDialog(owner), ui(new Ui::TfrmInfo)
{
    ui->setupUi(this);
    setFixedLook(QSize(473, 579));
    setBackgroundGradient(Look::argb(0xFF000000), Look::argb(0xFFFFFFFF));

    ui->btnChiudi->setFont(Look::font(QStringLiteral("Verdana"), 12));
    ui->lnkWeb->setText(QString::fromUtf8(BuildSettings::ContactEmail));
    ui->lnkWeb->setLinkLook();

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
    connect(ui->lnkWeb, &TText::clicked, this, &TfrmInfo::lnkWebClick);
    connect(ui->lnkWeb, &TText::mouseDown, this, &TfrmInfo::lnkWebMouseDown);
    connect(ui->lnkWeb, &TText::mouseUp, this, &TfrmInfo::lnkWebMouseUp);
    // The picture shares the handlers of the text, so pressing it recolours the address as well.
    connect(ui->imgEmail, &TImage::clicked, this, &TfrmInfo::lnkWebClick);
    connect(ui->imgEmail, &TImage::mouseDown, this, &TfrmInfo::lnkWebMouseDown);
    connect(ui->imgEmail, &TImage::mouseUp, this, &TfrmInfo::lnkWebMouseUp);
}

TfrmInfo::~TfrmInfo()
{
    // Frees only the holder of the pointers: the widgets are children of the window and go with
    // it.
    delete ui;
}

// The double quotes make TMisc::Open take the whole text as one address, although the subject and
// the body contain blanks.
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
    ui->lnkWeb->setColor(TText::LinkNormal());
    TMisc::Open(MailLink());
}

void TfrmInfo::lnkWebMouseDown()
{
    ui->lnkWeb->setColor(TText::LinkPressed());
}

void TfrmInfo::lnkWebMouseUp()
{
    ui->lnkWeb->setColor(TText::LinkNormal());
}

void TfrmInfo::btnChiudiClick()
{
    close();
}
