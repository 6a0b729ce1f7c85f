#pragma once

class TForm;
class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmVisite_Giornaliere;
class TfrmMenuStorico;
class TfrmStorico_Visite;

// The screens of the program. Each exists once, lives for the whole run and
// is only shown and hidden; the windows reach each other through this object.
class TScreens
{
public:
    TScreens() = default;
    TScreens(const TScreens&) = delete;
    TScreens& operator=(const TScreens&) = delete;
    ~TScreens();

    // Creates the screens in their fixed order; none is shown.
    void CreateAll();
    // The first screen of a run.
    TForm* MainForm() const;

    TfrmPassword* frmPassword = nullptr;
    TfrmAvvio* frmAvvio = nullptr;
    TfrmCambiaPassword* frmCambiaPassword = nullptr;
    TfrmVisite_Giornaliere* frmVisite_Giornaliere = nullptr;
    TfrmMenuStorico* frmMenuStorico = nullptr;
    TfrmStorico_Visite* frmStorico_Visite = nullptr;
};
