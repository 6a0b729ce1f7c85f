#pragma once

#include "register/VisitDialog.h"

#include <memory>

namespace Ui {
class TfrmAggiungi_Voce;
}

// The entry window: records a visitor who arrives as an open visit line at
// the end of today's list.
class TfrmAggiungi_Voce : public TVisitDialog
{
    Q_OBJECT

public:
    explicit TfrmAggiungi_Voce(TfrmVisite_Giornaliere* owner);
    ~TfrmAggiungi_Voce() override;

protected:
    void FormShow() override;

private:
    void FormCreate();
    void btnOraIngressoClick();
    void btnApplicaClick();

    std::unique_ptr<Ui::TfrmAggiungi_Voce> ui;
};
