#pragma once

#include "widgets/TForm.h"

#include <QDate>

#include <memory>

class QKeyEvent;
class Navigator;

namespace Ui {
class TfrmMenuStorico;
}

// The entrance to the archive: a day and a month chosen from their lists and
// a typed year. A date that exists leads on to the archive viewer, which reads
// it from the hidden labels here.
class TfrmMenuStorico : public TForm
{
    Q_OBJECT

public:
    explicit TfrmMenuStorico(Navigator& screens, QWidget* parent = nullptr);
    ~TfrmMenuStorico() override;

    // True when text is a day/month/year date that exists; date receives it.
    static bool DataValida(const QString& text, QDate* date = nullptr);

protected:
    void FormShow() override;
    bool FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void imgEsciClick();
    void imgGuidaClick();
    void imgCercaClick();
    void btnRiepilogaClick();
    bool txtGiornoInizioKeyDown(const QKeyEvent* key);
    bool txtMeseInizioKeyDown(const QKeyEvent* key);
    bool txtAnnoKeyDown(const QKeyEvent* key);
    void txtGiornoInizioExit();
    void txtMeseInizioExit();

    std::unique_ptr<Ui::TfrmMenuStorico> ui;
    Navigator& m_screens;
};
