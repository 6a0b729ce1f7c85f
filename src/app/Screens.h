#pragma once

class TForm;
class TfrmAvvio;
class TfrmVisite_Giornaliere;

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

    TfrmAvvio* frmAvvio = nullptr;
    TfrmVisite_Giornaliere* frmVisite_Giornaliere = nullptr;
};
