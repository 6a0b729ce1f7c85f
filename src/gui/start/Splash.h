#pragma once

#include "widgets/TDialog.h"

#include <memory>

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

    std::unique_ptr<Ui::TfrmSplash> ui;
};
