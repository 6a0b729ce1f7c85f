#pragma once

#include "widgets/Navigator.h"

#include <functional>
#include <memory>

class DeskSharing;
class TForm;
class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmVisite_Giornaliere;
class TfrmMenuStorico;
class TfrmStorico_Visite;

// The screens of the program. Each exists once, lives for the whole run and
// is only shown and hidden; they are owned here, and reach each other only
// through the navigation this object answers.
class Screens : public Navigator
{
public:
    Screens();
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;
    ~Screens() override;

    // Creates the screens in their fixed order; none is shown.
    void CreateAll();
    // The start of a run: the login window created and shown, and the other
    // screens created, in their order, once it has painted, after `first`.
    void Start(std::function<void()> first = {});
    // The first screen of a run.
    TForm* MainForm() const;

    TfrmPassword* frmPassword() const { return m_password.get(); }
    TfrmAvvio* frmAvvio() const { return m_avvio.get(); }
    TfrmCambiaPassword* frmCambiaPassword() const { return m_cambiaPassword.get(); }
    TfrmVisite_Giornaliere* frmVisite_Giornaliere() const { return m_visiteGiornaliere.get(); }
    TfrmMenuStorico* frmMenuStorico() const { return m_menuStorico.get(); }
    TfrmStorico_Visite* frmStorico_Visite() const { return m_storicoVisite.get(); }

    void ShowLogin(QWidget* from) override;
    void ShowStartMenu(QWidget* from) override;
    void ShowChangePassword(QWidget* from) override;
    void ShowTodayRegister(QWidget* from) override;
    void ShowArchiveDates(QWidget* from) override;
    void ShowArchiveDay(QWidget* from, const QString& day, const QString& file) override;
    void ShowHelp(QWidget* from, const HelpTopic& topic) override;
    void ShowSettings(QWidget* from) override;
    void ShowStatistics(QWidget* from) override;
    void CheckRetention(QWidget* from) override;

private:
    // The screens after the login window; nothing once they are there.
    void CreateRest();

    std::function<void()> m_beforeTheRest;

    // Destroyed in the reverse order of their creation.
    std::unique_ptr<DeskSharing> m_sharing;
    std::unique_ptr<TfrmPassword> m_password;
    std::unique_ptr<TfrmAvvio> m_avvio;
    std::unique_ptr<TfrmCambiaPassword> m_cambiaPassword;
    std::unique_ptr<TfrmVisite_Giornaliere> m_visiteGiornaliere;
    std::unique_ptr<TfrmMenuStorico> m_menuStorico;
    std::unique_ptr<TfrmStorico_Visite> m_storicoVisite;
};
