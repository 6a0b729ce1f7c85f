#include "Screens.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "archive/MenuStorico.h"
#include "archive/Storico_Visite.h"
#include "register/Visite_Giornaliere.h"

TScreens::~TScreens()
{
    delete frmStorico_Visite;
    delete frmMenuStorico;
    delete frmVisite_Giornaliere;
    delete frmCambiaPassword;
    delete frmAvvio;
    delete frmPassword;
}

void TScreens::CreateAll()
{
    frmPassword = new TfrmPassword(*this);
    frmAvvio = new TfrmAvvio(*this);
    frmCambiaPassword = new TfrmCambiaPassword(*this);
    frmVisite_Giornaliere = new TfrmVisite_Giornaliere(*this);
    frmMenuStorico = new TfrmMenuStorico(*this);
    frmStorico_Visite = new TfrmStorico_Visite(*this);
}

TForm* TScreens::MainForm() const
{
    return frmPassword;
}
