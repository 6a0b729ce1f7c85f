#pragma once

#include "widgets/TForm.h"

#include <memory>

class QLabel;
class QLineEdit;
class Navigator;
class PasswordEntry;

namespace Ui {
class TfrmPassword;
}

// The login window, the program's main window: the start menu opens only for
// the password held in the password store.
class TfrmPassword : public TForm
{
    Q_OBJECT

public:
    explicit TfrmPassword(Navigator& screens, QWidget* parent = nullptr);
    ~TfrmPassword() override;

    QLineEdit* txtPassword() const;
    QLabel* lblMemory() const;
    // Empties the field and what was read of the store, as on a return from
    // the change-password window; then the field takes the focus.
    void Clear();
    void FocusPassword();

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

    std::unique_ptr<Ui::TfrmPassword> ui;
    Navigator& m_screens;
    std::unique_ptr<PasswordEntry> m_entry;
};
