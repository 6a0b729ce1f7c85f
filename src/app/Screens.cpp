#include "Screens.h"

#include "app/Avvio.h"
#include "register/Visite_Giornaliere.h"

TScreens::~TScreens()
{
    delete frmVisite_Giornaliere;
    delete frmAvvio;
}

void TScreens::CreateAll()
{
    frmAvvio = new TfrmAvvio(*this);
    frmVisite_Giornaliere = new TfrmVisite_Giornaliere(*this);
}

TForm* TScreens::MainForm() const
{
    return frmAvvio;
}
