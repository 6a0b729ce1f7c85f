#pragma once

#include "widgets/TDialog.h"

#include <memory>

namespace Ui {
class TfrmRegistroModifiche;
}

// The log of changes, read-only, the newest event first, and its printout.
class TfrmRegistroModifiche : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmRegistroModifiche(QWidget* owner);
    ~TfrmRegistroModifiche() override;

protected:
    void FormShow() override;

private:
    void btnStampaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmRegistroModifiche> ui;
};
