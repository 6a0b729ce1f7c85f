#pragma once

#include "widgets/TDialog.h"

#include <memory>

namespace Ui {
class TfrmInfo;
}

// The information window: a pre-filled e-mail to the maker.
class TfrmInfo : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget* owner);
    ~TfrmInfo() override;

    // The mail link handed to the system, quoted as a whole.
    static QString MailLink();

private:
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmInfo> ui;
};
