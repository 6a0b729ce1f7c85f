#pragma once

#include "gui/register/TVisitDialog.h"

#include <memory>

struct VisitFields;

namespace Ui {
class TfrmModifica_Voce;
}

// The exit window: the selected visit with its exit time, and any other
// field corrected, for its place in today's list.
class TfrmModifica_Voce : public TVisitDialog
{
    Q_OBJECT

public:
    explicit TfrmModifica_Voce(QWidget* owner);
    ~TfrmModifica_Voce() override;

    // Filled by today's register before the window is shown.
    void Fill(const QString& date, const VisitFields& fields);

protected:
    void FormShow() override;

private:
    void FormCreate();
    void btnOraIngressoClick();
    void btnApplicaClick();

    std::unique_ptr<Ui::TfrmModifica_Voce> ui;
};
