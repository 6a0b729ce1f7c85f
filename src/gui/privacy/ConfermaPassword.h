#pragma once

#include "widgets/PasswordField.h"
#include "widgets/TDialog.h"

#include <memory>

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtPasswordEnter();
    void txtPasswordExit();
    void txtPasswordChange();
    void txtPasswordKeyUp();
    void txtPasswordKeyDown();
    void cmdOKClick();
    void cmdAnnullaClick();

    std::unique_ptr<Ui::TfrmConfermaPassword> ui;
    QList<PasswordField::Field<TfrmConfermaPassword>> m_fields;
};
