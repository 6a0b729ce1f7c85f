#pragma once

#include "gui/register/TVisitDialog.h"

#include "core/desk/ExpectedVisitors.h"

#include <memory>

class ExpectedList;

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

    // The expected visitors offered while the name is typed.
    void OfferExpected(const ExpectedList* list);
    // An expected visitor's name and note filled in, the pass number next.
    void Prefill(const ExpectedVisitors::Visitor& visitor);

protected:
    void FormShow() override;

private:
    void FormCreate();
    void btnOraIngressoClick();
    void btnApplicaClick();

    std::unique_ptr<Ui::TfrmAggiungi_Voce> ui;
    bool m_prefilled = false;
};
