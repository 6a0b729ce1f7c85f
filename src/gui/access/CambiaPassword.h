/*
 * Declares a form whose three password fields share one pattern: enter, exit, change, key-up and
 * key-down handlers for the old password, the new one and its confirmation. Two shared steps, one
 * for the OK state and one for a retype with a message, serve all three.
 */
#pragma once

#include "widgets/PasswordField.h"
#include "widgets/TForm.h"

#include <memory>

class Navigator;

namespace Ui {
class TfrmCambiaPassword;
}

// The change-password window: the old password once, the new one twice; it
// always returns to the login window.
class TfrmCambiaPassword : public TForm
{
    Q_OBJECT

public:
    explicit TfrmCambiaPassword(Navigator& screens, QWidget* parent = nullptr);
    // Must be defined where the Ui type is complete, because the unique_ptr below deletes it.
    ~TfrmCambiaPassword() override;

protected:
    void FormShow() override;
    bool FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtPasswordOldEnter();
    void txtPasswordOldExit();
    void txtPasswordOldChange();
    void txtPasswordOldKeyUp();
    void txtPasswordOldKeyDown();
    void txtPasswordNewEnter();
    void txtPasswordNewExit();
    void txtPasswordNewChange();
    void txtPasswordNewKeyUp();
    void txtPasswordNewKeyDown();
    void txtConfermaEnter();
    void txtConfermaExit();
    void txtConfermaChange();
    void txtConfermaKeyUp();
    void txtConfermaKeyDown();
    void cmdOKClick();
    void cmdEsciClick();
    void UpdateOK();
    void RetypeNewPassword(const QString& message);

    std::unique_ptr<Ui::TfrmCambiaPassword> ui;
    // Held by reference, so the navigator must outlive this window.
    Navigator& m_screens;
    QList<PasswordField::Field<TfrmCambiaPassword>> m_fields;
};
