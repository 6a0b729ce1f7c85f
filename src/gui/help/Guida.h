#pragma once

#include "gui/help/HelpTopics.h"
#include "widgets/TDialog.h"

#include <memory>

namespace Ui {
class TfrmGuida;
}

// The help window: one topic of a screen, and the way to the PDF guide.
class TfrmGuida : public TDialog
{
    Q_OBJECT

public:
    explicit TfrmGuida(QWidget* owner);
    ~TfrmGuida() override;

    // A fresh help window over the owner, on the owner's topic, for one opening.
    static void ShowTopic(QWidget* owner, const HelpTopics::Topic& topic);

    void SetTopic(const HelpTopics::Topic& topic);

private:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

    std::unique_ptr<Ui::TfrmGuida> ui;
};
