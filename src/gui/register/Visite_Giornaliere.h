#pragma once

#include "core/desk/ExpectedList.h"
#include "core/desk/RollCall.h"
#include "core/register/TodayRegister.h"
#include "widgets/TListWindow.h"

#include <memory>

class Navigator;

namespace Ui {
class TfrmVisite_Giornaliere;
}

// Today's register: the list of today's visit lines, loaded at every showing
// and written back to today's day file whenever the window is left.
class TfrmVisite_Giornaliere : public TListWindow
{
    Q_OBJECT

public:
    explicit TfrmVisite_Giornaliere(Navigator& screens, QWidget* parent = nullptr);
    ~TfrmVisite_Giornaliere() override;

    // Today's lines, which the windows opened from here read.
    const TodayRegister& Register() const { return m_register; }
    TodayRegister& Register() { return m_register; }
    // The roll call at the assembly point, which goes on while the list of
    // those present is closed.
    RollCall& Call() { return m_rollCall; }

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void cmdAggiungiClick();
    void cmdModificaClick();
    void cmdEliminaClick();
    void cmdStampaClick();
    void cmdApplicaClick();
    void btnTrovaClick();
    void txtTrovaKeyDown();
    void btnGuidaClick();
    void lblPresentiClick();
    void lblAttesiClick();
    void StampaBadgeClick();
    // Opens the entry window, with an expected visitor's data when given;
    // true when the entry was registered.
    bool RegisterEntry(const ExpectedVisitors::Visitor* expected);
    void RegisterEntries(const QList<ExpectedVisitors::Visitor>& visitors);
    void TellKept(const TodayRegister::Kept& kept, const QString& day);
    bool SaveList();
    void RecoveryFailed();
    void ShowNetwork();
    void RecoveryWritten(const Result<>& written);
    // Takes up a roll call that the program left under way.
    void ResumeRollCall(const QDate& today);

    std::unique_ptr<Ui::TfrmVisite_Giornaliere> ui;
    Navigator& m_screens;
    TodayRegister m_register;
    ExpectedList m_expected;
    RollCall m_rollCall;
    // The operator was told that the recovery file is not being updated.
    bool m_recoveryWarned = false;
    QMetaObject::Connection m_networkFollow;
};
