#pragma once

#include "platform/TDialog.h"
#include "privacy/Settings.h"

#include <memory>

namespace Ui {
class TfrmImpostazioni;
}

// The desk's settings: the venue, the data controller and the contact that
// the privacy notice names, and how long the registers are kept.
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
    void cmdSalvaClick();
    void cmdAnnullaClick();
    void btnInformativaClick();
    void btnRegistroModificheClick();

    std::unique_ptr<Ui::TfrmImpostazioni> ui;
    Settings::Values m_stored;
};
