/*
 * Builds the fixed-size credits window from its form and the texts in BuildSettings. Presses and
 * clicks on the address label or its picture come to the lnkWeb handlers, which pass the label
 * alone to Link.
 */
#include "gui/start/Splash.h"
#include "ui_Splash.h"

#include "core/BuildSettings.h"
#include "widgets/Link.h"
#include "widgets/Look.h"

TfrmSplash::TfrmSplash(QWidget* owner) : TDialog(owner), ui(std::make_unique<Ui::TfrmSplash>())
{
    ui->setupUi(this);
    setFixedLook(QSize(661, 467));
    setCentredOnOwner(true);
    setBackgroundGradient(Look::argb(0xFFFFFFFF), Look::argb(0xFF352525));
    setWindowTitle(QStringLiteral(" Accolix - ") + QString::fromUtf8(BuildSettings::CreditLine));

    ui->btnChiudi->setFont(Look::font(QStringLiteral("Verdana"), 12));
    ui->lnkWeb->setText(QString::fromUtf8(BuildSettings::WebsiteHost));
    ui->lnkWeb->setLinkLook();

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
    Link::Connect(this, ui->lnkWeb, ui->imgWeb, &TfrmSplash::lnkWebClick,
                  &TfrmSplash::lnkWebMouseDown, &TfrmSplash::lnkWebMouseUp);
}

// Defaulted here, where ui_Splash.h makes Ui::TfrmSplash complete: the unique_ptr needs the full
// type to delete it.
TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::lnkWebClick()
{
    Link::Open(ui->lnkWeb, QString::fromUtf8(BuildSettings::Website));
}

void TfrmSplash::lnkWebMouseDown()
{
    Link::Down(ui->lnkWeb);
}

void TfrmSplash::lnkWebMouseUp()
{
    Link::Up(ui->lnkWeb);
}

void TfrmSplash::btnChiudiClick()
{
    close();
}
