#pragma once

#include "platform/TForm.h"
#include "register/ListSearch.h"

class TListBox;
class TScreens;

namespace Report {
class TReport;
}

namespace Ui {
class TfrmStorico_Visite;
}

// The register of the day chosen in the date selection window, read-only.
class TfrmStorico_Visite : public TForm
{
    Q_OBJECT

public:
    explicit TfrmStorico_Visite(TScreens& screens, QWidget* parent = nullptr);
    ~TfrmStorico_Visite() override;

    TListBox* lstRecords() const;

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
    void setStatus(const QString& text);

    Ui::TfrmStorico_Visite* ui;
    Report::TReport* frxReport;
    TScreens& m_screens;
    TListSearch m_search;
};
