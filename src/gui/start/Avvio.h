#pragma once

#include "widgets/TForm.h"

#include <QDate>
#include <memory>

class Navigator;

namespace Ui {
class TfrmAvvio;
}

// The start menu: today's register, the archive, help, information, credits.
class TfrmAvvio : public TForm
{
    Q_OBJECT

public:
    explicit TfrmAvvio(Navigator& screens, QWidget* parent = nullptr);
    ~TfrmAvvio() override;

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void imgOdierneClick();
    void imgStoricoClick();
    void imgEsciClick();
    void imgSitoClick();
    void imgInfoClick();
    void imgGuidaClick();
    void imgCopyrightClick();
    void imgImpostazioniClick();
    void imgStatisticheClick();

    std::unique_ptr<Ui::TfrmAvvio> ui;
    Navigator& m_screens;
    // The day the registers past their period were last looked for.
    QDate m_retentionChecked;
};
