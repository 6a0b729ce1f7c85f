/*
 * Takes the data of an arriving visitor, with the date and time already filled in. TVisitDialog
 * supplies the shared checks and the acceptance of the visit. OfferExpected and Prefill are
 * optional additions by the caller, and Prefill must come before the window is shown.
 */
#include "gui/register/Aggiungi_Voce.h"
#include "ui_Aggiungi_Voce.h"

#include "core/io/Clock.h"
#include "core/text/FormatSettings.h"
#include "gui/register/NameCompleter.h"

TfrmAggiungi_Voce::TfrmAggiungi_Voce(QWidget* owner)
    : TVisitDialog(owner), ui(std::make_unique<Ui::TfrmAggiungi_Voce>())
{
    ui->setupUi(this);
    // The null keeps the place of a field that this window lacks, so the notes still land in the
    // sixth position.
    SetUpFields(
        {ui->txtData, ui->txtOraIngresso, ui->txtVisitatore, ui->txtPass, nullptr, ui->txtNote},
        ui->btnApplica, ui->btnAnnulla,
        {ui->titData, ui->titOraIngresso, ui->titVisitatore, ui->titPass, ui->titNote});
    connect(ui->btnOraIngresso, &TImage::clicked, this, &TfrmAggiungi_Voce::btnOraIngressoClick);
    connect(ui->btnApplica, &QPushButton::clicked, this, &TfrmAggiungi_Voce::btnApplicaClick);
    FormCreate();
}

TfrmAggiungi_Voce::~TfrmAggiungi_Voce() = default;

void TfrmAggiungi_Voce::FormCreate()
{
    SetMaxLengths();
}

void TfrmAggiungi_Voce::FormShow()
{
    ui->txtData->setText(FormatSettings::DateToStr(Clock::today()));
    ui->txtOraIngresso->setText(CurrentTime());
    // After Prefill the name is known, so typing starts at the pass number.
    if (m_prefilled)
        ui->txtPass->setFocus();
    else
        ui->txtVisitatore->setFocus();
}

void TfrmAggiungi_Voce::OfferExpected(const ExpectedList* list)
{
    new NameCompleter(ui->txtVisitatore, ui->txtNote, list);
}

void TfrmAggiungi_Voce::Prefill(const ExpectedVisitors::Visitor& visitor)
{
    ui->txtVisitatore->setText(visitor.name);
    ui->txtNote->setText(visitor.note);
    m_prefilled = true;
}

void TfrmAggiungi_Voce::btnOraIngressoClick()
{
    ui->txtOraIngresso->setText(CurrentTime());
}

void TfrmAggiungi_Voce::btnApplicaClick()
{
    // A failed check leaves the window open with everything typed.
    if (!CheckEntryTimeAndVisitor())
        return;
    AcceptVisit();
}
