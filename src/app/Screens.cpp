/*
 * Owns the screens and switches between them. A run begins with the login window alone; its first
 * paint, or an earlier move to the start menu or the change-password window, makes the rest
 * through CreateRest, which does its work once. The Show methods then pass the window being left
 * and the one wanted to Navigation, while help, settings, statistics and the retention check open
 * through their own classes.
 */
#include "app/Screens.h"

#include "app/DeskSharing.h"
#include "gui/help/Guida.h"
#include "gui/privacy/Conservazione.h"
#include "gui/privacy/Impostazioni.h"
#include "gui/statistics/Statistiche.h"

#include "gui/access/CambiaPassword.h"
#include "gui/access/Password.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "widgets/Navigation.h"

#include <QEvent>
#include <functional>
#include <utility>

namespace {

// Runs a step once a window has painted for the first time, when that paint
// is done and shown.
class AfterFirstPaint : public QObject
{
public:
    // The window is the parent, so this object cannot outlive it.
    AfterFirstPaint(QWidget* window, std::function<void()> step)
        : QObject(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so that later paints do not queue the step again.
            watched->removeEventFilter(this);
            // A filter sees the event before the window does, so the step has to be queued to run
            // after the painting. Should the window be destroyed first, this object goes with it
            // and Qt drops the call.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_step();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

Screens::Screens() = default;

Screens::~Screens()
{
    // The screens hold a reference to this object and go while it is still whole; the sharing goes
    // last, after every window.
    m_storicoVisite.reset();
    m_menuStorico.reset();
    m_visiteGiornaliere.reset();
    m_cambiaPassword.reset();
    m_avvio.reset();
    m_password.reset();
    m_sharing.reset();
}

void Screens::CreateAll()
{
    m_password = std::make_unique<TfrmPassword>(*this);
    CreateRest();
}

void Screens::Start(std::function<void()> first)
{
    m_beforeTheRest = std::move(first);
    m_password = std::make_unique<TfrmPassword>(*this);
    // Nothing but the login window is seen before the password: the others
    // are made once it is on the screen, and sooner should the operator
    // leave it first.
    new AfterFirstPaint(m_password.get(), [this] { CreateRest(); });
    m_password->show();
}

void Screens::CreateRest()
{
    // The start menu stands for the whole group: once it exists, a second call, from the paint or
    // from a Show method, does nothing.
    if (m_avvio)
        return;
    // The step is taken out of the member before it runs, so it cannot run twice. After CreateAll
    // it is empty and is skipped.
    if (const std::function<void()> first = std::exchange(m_beforeTheRest, {}))
        first();
    m_sharing = std::make_unique<DeskSharing>();
    m_sharing->Apply();
    m_avvio = std::make_unique<TfrmAvvio>(*this);
    m_cambiaPassword = std::make_unique<TfrmCambiaPassword>(*this);
    m_visiteGiornaliere = std::make_unique<TfrmVisite_Giornaliere>(*this);
    m_menuStorico = std::make_unique<TfrmMenuStorico>(*this);
    m_storicoVisite = std::make_unique<TfrmStorico_Visite>(*this);
}

TForm* Screens::MainForm() const
{
    return m_password.get();
}

void Screens::ShowLogin(QWidget* from)
{
    // The same window serves every login, so what was typed before is cleared before it shows
    // again.
    m_password->Clear();
    Navigation::SwitchScreen(from, m_password.get());
    m_password->FocusPassword();
}

void Screens::ShowStartMenu(QWidget* from)
{
    // The operator may get here before the step queued by the first paint has run.
    CreateRest();
    Navigation::SwitchScreen(from, m_avvio.get());
}

void Screens::ShowChangePassword(QWidget* from)
{
    CreateRest();
    Navigation::SwitchScreen(from, m_cambiaPassword.get());
}

void Screens::ShowTodayRegister(QWidget* from)
{
    Navigation::SwitchScreen(from, m_visiteGiornaliere.get());
}

void Screens::ShowArchiveDates(QWidget* from)
{
    Navigation::SwitchScreen(from, m_menuStorico.get());
}

void Screens::ShowArchiveDay(QWidget* from, const QString& day, const QString& file)
{
    // The day is set before the switch, so that the window has it when it is shown.
    m_storicoVisite->SetDay(day, file);
    Navigation::SwitchScreen(from, m_storicoVisite.get());
}

void Screens::ShowHelp(QWidget* from, const HelpTopic& topic)
{
    TfrmGuida::ShowTopic(from, topic);
}

void Screens::ShowSettings(QWidget* from)
{
    TfrmImpostazioni::Open(from);
    // The settings may have changed in the window just opened. Before CreateRest there is no
    // sharing to update, and CreateRest applies the settings itself.
    if (m_sharing)
        m_sharing->Apply();
}

void Screens::ShowStatistics(QWidget* from)
{
    Navigation::OpenDialog<TfrmStatistiche>(from);
}

void Screens::CheckRetention(QWidget* from)
{
    TfrmConservazione::CheckAfterLogin(from);
}
