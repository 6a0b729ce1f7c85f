#pragma once

#include "widgets/TListWindow.h"

#include <memory>

class Navigator;

namespace Ui {
class TfrmStorico_Visite;
}

// The register of the day chosen in the date selection window, read-only.
class TfrmStorico_Visite : public TListWindow
{
    Q_OBJECT

public:
    explicit TfrmStorico_Visite(Navigator& screens, QWidget* parent = nullptr);
    ~TfrmStorico_Visite() override;

    // The day the next showing shows: its date as found and its file.
    void SetDay(const QString& day, const QString& file);

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void btnChiudiClick();
    void btnStampaRiepilogoClick();
    void btnEsportaClick();
    void btnTrovaClick();
    void txtTrovaKeyDown();
    void btnGuidaClick();

    std::unique_ptr<Ui::TfrmStorico_Visite> ui;
    Navigator& m_screens;
    // The day shown, as the date selection found it, and its file.
    QString m_day;
    QString m_file;
    // The status line's text when nothing is to be told.
    QString m_ready;
};
