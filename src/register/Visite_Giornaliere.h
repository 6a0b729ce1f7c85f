#pragma once

#include "platform/TForm.h"
#include "register/ListSearch.h"
#include "register/TodayRegister.h"

class TListBox;
class TScreens;

namespace Report {
class TReport;
}

namespace Ui {
class TfrmVisite_Giornaliere;
}

// Today's register: the list of today's visit lines, loaded at every showing
// and written back to today's day file whenever the window is left.
class TfrmVisite_Giornaliere : public TForm
{
    Q_OBJECT

public:
    explicit TfrmVisite_Giornaliere(TScreens& screens, QWidget* parent = nullptr);
    ~TfrmVisite_Giornaliere() override;

    // The register itself, which the entry and exit windows change.
    TListBox* lstRecords() const;

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void FormCreate();
    void cmdAggiungiClick();
    void cmdModificaClick();
    void cmdEliminaClick();
    void cmdStampaClick();
    void cmdApplicaClick();
    void btnTrovaClick();
    void txtTrovaKeyDown();
    void btnGuidaClick();
    void lblPresentiClick();
    void setStatus(const QString& text);
    void TellKept(const TodayRegister::Kept& kept, const QString& day);
    void RecoveryWritten(bool written);

    Ui::TfrmVisite_Giornaliere* ui;
    TScreens& m_screens;
    TodayRegister m_register;
    // The operator was told that the recovery file is not being updated.
    bool m_recoveryWarned = false;
    Report::TReport* frxReport;
    TListSearch m_search;
};
