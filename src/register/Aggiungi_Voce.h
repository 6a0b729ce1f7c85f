#pragma once

#include "register/VisitDialog.h"

#include <memory>

namespace Ui {
class TfrmAggiungi_Voce;
}

// The entry window: the visitor who arrives, an open visit for the end of
// today's list.
class TfrmAggiungi_Voce : public TVisitDialog
{
    Q_OBJECT

public:
    explicit TfrmAggiungi_Voce(QWidget* owner);
    ~TfrmAggiungi_Voce() override;

protected:
    void FormShow() override;

private:
    void FormCreate();
    void btnOraIngressoClick();
    void btnApplicaClick();

    std::unique_ptr<Ui::TfrmAggiungi_Voce> ui;
};
