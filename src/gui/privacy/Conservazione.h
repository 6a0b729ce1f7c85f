#pragma once

#include "core/privacy/Retention.h"
#include "widgets/TDialog.h"

#include <memory>

namespace Ui {
class TfrmConservazione;
}

// The registers past the period the desk has set, listed before they are
// deleted: "Elimina" deletes them, "Rimanda" asks again at the next start.
class TfrmConservazione : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmConservazione(QWidget* owner);
    ~TfrmConservazione() override;

    void Fill(int months, const QList<Retention::Day>& days);

    // After the login, once a day: reads the period from the store and, when
    // some register is past it, asks.
    static void CheckAfterLogin(QWidget* owner);

protected:
    void FormShow() override;

private:
    void btnEliminaClick();
    void btnRimandaClick();

    std::unique_ptr<Ui::TfrmConservazione> ui;
    int m_months = 0;
    QList<Retention::Day> m_days;
};
