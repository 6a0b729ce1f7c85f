#include "Screens.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "archive/MenuStorico.h"
#include "archive/Storico_Visite.h"
#include "platform/Navigation.h"
#include "register/Visite_Giornaliere.h"

TScreens::TScreens() = default;

TScreens::~TScreens()
{
    m_storicoVisite.reset();
    m_menuStorico.reset();
    m_visiteGiornaliere.reset();
    m_cambiaPassword.reset();
    m_avvio.reset();
    m_password.reset();
}

void TScreens::CreateAll()
{
    m_password = std::make_unique<TfrmPassword>(*this);
    m_avvio = std::make_unique<TfrmAvvio>(*this);
    m_cambiaPassword = std::make_unique<TfrmCambiaPassword>(*this);
    m_visiteGiornaliere = std::make_unique<TfrmVisite_Giornaliere>(*this);
    m_menuStorico = std::make_unique<TfrmMenuStorico>(*this);
    m_storicoVisite = std::make_unique<TfrmStorico_Visite>(*this);
}

TForm* TScreens::MainForm() const
{
    return m_password.get();
}

void TScreens::ShowLogin(QWidget* from)
{
    m_password->Clear();
    Nav::SwitchScreen(from, m_password.get());
    m_password->FocusPassword();
}

void TScreens::ShowStartMenu(QWidget* from)
{
    Nav::SwitchScreen(from, m_avvio.get());
}

void TScreens::ShowChangePassword(QWidget* from)
{
    Nav::SwitchScreen(from, m_cambiaPassword.get());
}

void TScreens::ShowTodayRegister(QWidget* from)
{
    Nav::SwitchScreen(from, m_visiteGiornaliere.get());
}

void TScreens::ShowArchiveDates(QWidget* from)
{
    Nav::SwitchScreen(from, m_menuStorico.get());
}

void TScreens::ShowArchiveDay(QWidget* from, const QString& day, const QString& file)
{
    m_storicoVisite->SetDay(day, file);
    Nav::SwitchScreen(from, m_storicoVisite.get());
}
