/*
 * Shows the credits in a fixed-size window centred on its owner, with a text and a picture that
 * both open the website. Pressing and releasing change only the colour of the text; the click
 * opens the address.
 */
#include "Splash.h"
#include "ui_Splash.h"

#include "app/BuildSettings.h"
#include "app/OpenURL.h"
#include "platform/Look.h"

TfrmSplash::TfrmSplash(QWidget* owner) : TDialog(owner), ui(new Ui::TfrmSplash)
{
    ui->setupUi(this);
    setFixedLook(QSize(661, 467));
    setCentredOnOwner(true);
    setBackgroundGradient(Look::argb(0xFFFFFFFF), Look::argb(0xFF352525));
    setWindowTitle(QStringLiteral(" Accolix - ") + QString::fromUtf8(BuildSettings::CreditLine));

    ui->btnChiudi->setFont(Look::font(QStringLiteral("Verdana"), 12));
    // The text shows the host alone while the click opens BuildSettings::Website: two separate
    // settings that have to name the same site.
    ui->lnkWeb->setText(QString::fromUtf8(BuildSettings::WebsiteHost));
    ui->lnkWeb->setLinkLook();

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    connect(ui->lnkWeb, &TText::clicked, this, &TfrmSplash::lnkWebClick);
    connect(ui->lnkWeb, &TText::mouseDown, this, &TfrmSplash::lnkWebMouseDown);
    connect(ui->lnkWeb, &TText::mouseUp, this, &TfrmSplash::lnkWebMouseUp);
    connect(ui->imgWeb, &TImage::clicked, this, &TfrmSplash::lnkWebClick);
    connect(ui->imgWeb, &TImage::mouseDown, this, &TfrmSplash::lnkWebMouseDown);
    connect(ui->imgWeb, &TImage::mouseUp, this, &TfrmSplash::lnkWebMouseUp);
}

TfrmSplash::~TfrmSplash()
{
    delete ui;
}

void TfrmSplash::lnkWebClick()
{
    // The click restores the colour itself, so the link does not stay in its pressed colour while
    // the address is handed over.
    ui->lnkWeb->setColor(TText::LinkNormal());
    TMisc::Open(QString::fromUtf8(BuildSettings::Website));
}

void TfrmSplash::lnkWebMouseDown()
{
    ui->lnkWeb->setColor(TText::LinkPressed());
}

void TfrmSplash::lnkWebMouseUp()
{
    ui->lnkWeb->setColor(TText::LinkNormal());
}

void TfrmSplash::btnChiudiClick()
{
    close();
}
