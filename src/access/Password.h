#pragma once

#include "access/PasswordField.h"
#include "platform/TForm.h"

#include <memory>

class QLabel;
class TScreens;

namespace Ui {
class TfrmPassword;
}

// The login window, the program's main window: the start menu opens only for
// the password held in the password store.
class TfrmPassword : public TForm
{
    Q_OBJECT

public:
    explicit TfrmPassword(TScreens& screens, QWidget* parent = nullptr);
    ~TfrmPassword() override;

    // The change-password window empties both when it closes.
    QLineEdit* txtPassword() const;
    QLabel* lblMemory() const;

protected:
    void FormShow() override;
    bool FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtPasswordEnter();
    void txtPasswordExit();
    void txtPasswordChange();
    void txtPasswordKeyUp();
    void txtPasswordKeyDown();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

    std::unique_ptr<Ui::TfrmPassword> ui;
    TScreens& m_screens;
    QList<PasswordField::Field<TfrmPassword>> m_fields;
};
