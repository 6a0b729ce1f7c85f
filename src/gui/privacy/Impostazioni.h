#pragma once

#include "core/privacy/Settings.h"
#include "widgets/TDialog.h"

#include <memory>

class ServerLink;

namespace Ui {
class TfrmImpostazioni;
}

// The desk's settings: the venue, the data controller and the contact that
// the privacy notice names, how long the registers are kept, and the server
// through which the register is shared with other desks.
class TfrmImpostazioni : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmImpostazioni(QWidget* owner);
    ~TfrmImpostazioni() override;

    // The password asked again, then the settings; from the start menu.
    static void Open(QWidget* owner);

protected:
    void FormShow() override;

private:
    Settings::Values Typed() const;
    Settings::Sharing TypedSharing() const;
    void cmdSalvaClick();
    void cmdAnnullaClick();
    void btnInformativaClick();
    void btnRegistroModificheClick();
    void btnProvaConnessioneClick();
    void ServerLinkTested(bool ok, const QString& text);

    std::unique_ptr<Ui::TfrmImpostazioni> ui;
    Settings::Values m_stored;
    Settings::Sharing m_storedSharing;
    std::unique_ptr<ServerLink> m_link;
    bool m_testing = false;
};
