/*
 * Keeps the shared register in line with the stored settings: Apply starts, restarts or stops it,
 * and Stop clears the link, the desk and the remembered settings together.
 */
#include "app/DeskSharing.h"

#include "core/access/PasswordStore.h"
#include "core/io/Log.h"
#include "core/shared/SharedDesk.h"
#include "network/DeskLink.h"
#include "widgets/MsgBox.h"

DeskSharing::DeskSharing() = default;

DeskSharing::~DeskSharing()
{
    Stop();
}

void DeskSharing::Stop()
{
    // The link holds a reference to the desk, so it goes first.
    m_link.reset();
    m_desk.reset();
    m_running = {};
}

void DeskSharing::Apply()
{
    const Result<Settings::Sharing> settings = Settings::ReadSharing(PasswordStore::Path());
    if (!settings || !settings->active) {
        Stop();
        return;
    }
    if (m_desk && *settings == m_running)
        return;
    Stop();
    // Kept local until it has started: after a failed start m_desk stays null, and the next Apply
    // tries again.
    auto desk = std::make_unique<SharedDesk>(settings->desk);
    if (Result<> started = desk->Start(); !started) {
        qCWarning(lcAccolix).noquote() << "The shared register cannot start:" << started.reason();
        return;
    }
    m_desk = std::move(desk);
    m_running = *settings;
    m_link = std::make_unique<DeskLink>(*m_desk, *settings);
    connect(m_link.get(), &DeskLink::clockDiffers, this,
            [](const QString& text) { MsgBox::Warning(text); });
}
