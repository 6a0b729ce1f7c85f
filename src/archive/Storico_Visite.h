#pragma once

#include "register/ListWindow.h"

#include <memory>

class TScreens;

namespace Ui {
class TfrmStorico_Visite;
}

// The register of the day chosen in the date selection window, read-only.
class TfrmStorico_Visite : public TListWindow
{
    Q_OBJECT

public:
    explicit TfrmStorico_Visite(TScreens& screens, QWidget* parent = nullptr);
    ~TfrmStorico_Visite() override;

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void FormCreate();
    void btnChiudiClick();
    void btnStampaRiepilogoClick();
    void btnEsportaClick();
    void btnTrovaClick();
    void txtTrovaKeyDown();
    void btnGuidaClick();

    std::unique_ptr<Ui::TfrmStorico_Visite> ui;
    TScreens& m_screens;
    // The status line's text when nothing is to be told.
    QString m_ready;
};
