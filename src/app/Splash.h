#pragma once

#include "platform/TDialog.h"

namespace Ui {
class TfrmSplash;
}

// The credits window: the maker's credits and a link to the maker's website.
class TfrmSplash : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget* owner);
    ~TfrmSplash() override;

private:
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void btnChiudiClick();

    Ui::TfrmSplash* ui;
};
