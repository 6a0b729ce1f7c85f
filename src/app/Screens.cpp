#include "Screens.h"

#include "access/CambiaPassword.h"
#include "access/Password.h"
#include "app/Avvio.h"
#include "archive/MenuStorico.h"
#include "archive/Storico_Visite.h"
#include "platform/Navigation.h"
#include "register/Visite_Giornaliere.h"

#include <QEvent>
#include <functional>
#include <utility>

namespace {

// Runs a step once a window has painted for the first time, when that paint
// is done and shown.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* window, std::function<void()> step)
        : QObject(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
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
    CreateRest();
}

void TScreens::Start(std::function<void()> first)
{
    m_beforeTheRest = std::move(first);
    m_password = std::make_unique<TfrmPassword>(*this);
    // Nothing but the login window is seen before the password: the others
    // are made once it is on the screen, and sooner should the operator
    // leave it first.
    new AfterFirstPaint(m_password.get(), [this] { CreateRest(); });
    m_password->show();
}

void TScreens::CreateRest()
{
    if (m_avvio)
        return;
    if (const std::function<void()> first = std::exchange(m_beforeTheRest, {}))
        first();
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
    CreateRest();
    Nav::SwitchScreen(from, m_avvio.get());
}

void TScreens::ShowChangePassword(QWidget* from)
{
    CreateRest();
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
