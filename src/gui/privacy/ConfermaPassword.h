#pragma once

#include "widgets/TDialog.h"

#include <memory>

class PasswordEntry;

namespace Ui {
class TfrmConfermaPassword;
}

// Asks the access password again before the settings can be changed; it is
// accepted only for the password of the store, with the login window's rules.
class TfrmConfermaPassword : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmConfermaPassword(QWidget* owner);
    ~TfrmConfermaPassword() override;

protected:
    void FormShow() override;

private:
    void cmdOKClick();
    void cmdAnnullaClick();

    std::unique_ptr<Ui::TfrmConfermaPassword> ui;
    std::unique_ptr<PasswordEntry> m_entry;
};
