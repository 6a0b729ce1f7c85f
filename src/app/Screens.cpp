#include "Screens.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "register/Visite_Giornaliere.h"

TScreens::~TScreens()
{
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
}

TForm* TScreens::MainForm() const
{
    return frmPassword;
}
