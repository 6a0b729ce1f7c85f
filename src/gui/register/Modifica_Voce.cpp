/*
 * Completes or corrects one visit: Fill puts its texts in the fields, and btnApplicaClick accepts
 * the window only when the entry time, the visitor and the exit time are filled. The movement
 * between fields, the checks and the copy of the result come from TVisitDialog.
 */
#include "gui/register/Modifica_Voce.h"
#include "ui_Modifica_Voce.h"

#include "core/register/VisitLine.h"

TfrmModifica_Voce::TfrmModifica_Voce(QWidget* owner)
    : TVisitDialog(owner), ui(std::make_unique<Ui::TfrmModifica_Voce>())
{
    ui->setupUi(this);
    SetUpFields({ui->txtData, ui->txtOraIngresso, ui->txtVisitatore, ui->txtPass, ui->txtOraUscita,
                 ui->txtNote},
                ui->btnApplica, ui->btnAnnulla,
                {ui->titData, ui->titOraIngresso, ui->titVisitatore, ui->titPass, ui->titOraUscita,
                 ui->titNote});
    connect(ui->btnOraIngresso, &TImage::clicked, this, &TfrmModifica_Voce::btnOraIngressoClick);
    connect(ui->btnApplica, &QPushButton::clicked, this, &TfrmModifica_Voce::btnApplicaClick);
    // Has to follow SetUpFields: the limits are set through the fields stored there.
    FormCreate();
}

TfrmModifica_Voce::~TfrmModifica_Voce() = default;

void TfrmModifica_Voce::FormCreate()
{
    SetMaxLengths();
}

void TfrmModifica_Voce::Fill(const QString& date, const VisitFields& fields)
{
    ui->txtData->setText(date);
    ui->txtOraIngresso->setText(fields.entryTime);
    ui->txtVisitatore->setText(fields.visitor);
    ui->txtPass->setText(fields.pass);
    ui->txtOraUscita->setText(fields.exitTime);
    ui->txtNote->setText(fields.note);
    // Long texts show their beginning.
    for (QLineEdit* field :
         {ui->txtOraIngresso, ui->txtVisitatore, ui->txtPass, ui->txtOraUscita, ui->txtNote})
        field->setCursorPosition(0);
}

void TfrmModifica_Voce::FormShow()
{
    ui->txtOraUscita->setFocus();
}

void TfrmModifica_Voce::btnOraIngressoClick()
{
    // The present time replaces whatever the exit field held.
    ui->txtOraUscita->setText(CurrentTime());
}

void TfrmModifica_Voce::btnApplicaClick()
{
    if (!CheckEntryTimeAndVisitor())
        return;
    // Tested last, so that one warning shows at a time, for the first empty field.
    if (!CheckFilled(
            ui->txtOraUscita,
            QStringLiteral("Attenzione: non è stata indicata l'ora d'uscita del visitatore.")))
        return;
    AcceptVisit();
}
