#pragma once

#include "core/privacy/Settings.h"

#include <QObject>

#include <memory>

class SharedDesk;
class DeskLink;

// The desk's part in a shared register while the program runs, whatever
// window is open: started when the settings turn it on, stopped when they
// turn it off.
class DeskSharing : public QObject
{
    Q_OBJECT

public:
    DeskSharing();
    ~DeskSharing() override;

    // Goes by the settings as they are stored now.
    void Apply();

private:
    void Stop();

    Settings::Sharing m_running;
    std::unique_ptr<SharedDesk> m_desk;
    std::unique_ptr<DeskLink> m_link;
};
