#pragma once

#include "core/archive/Period.h"
#include "core/text/Result.h"
#include "widgets/PeriodFields.h"
#include "widgets/SaveDialog.h"
#include "widgets/TPeriodDialog.h"

#include <functional>
#include <memory>

class ProgressWatch;
class StatisticsScan;

namespace Ui {
class TfrmStatistiche;
}

// How many people came over a period, at which hours and on which weekdays,
// and how long they stayed: four charts and their figures, to print or to
// export. It only reads the day files and the anonymous counts.
class TfrmStatistiche : public TPeriodDialog
{
    Q_OBJECT

public:
    explicit TfrmStatistiche(QWidget* owner);
    ~TfrmStatistiche() override;

protected:
    void FormShow() override;
    bool EnterIn(QObject* watched) override;
    void StopRead() override;

private:
    void btnAggiornaClick();
    void btnAnnullaClick();
    void btnStampaClick();
    void btnEsportaImmagineClick();
    void btnEsportaCsvClick();
    void btnTabellaClick();
    void btnChiudiClick();
    // Figures of another period than the one in the fields are dimmed.
    void ShowWhetherStale();

    void EndScan(bool stopped);
    void SetCounting(bool counting);
    // The name a file of the period is offered under: "stem_dal_..._al_....extension".
    QString FileName(const QString& stem, const QString& extension) const;
    // The days whose figures are shown.
    Period Counted() const;
    // True when a period was counted; otherwise the user is told.
    bool HasFigures() const;
    // Offers a file of the period and writes it; the user is told when the
    // write fails.
    void Export(const QString& name, SaveDialog::Kind kind,
                const std::function<Result<void>(const QString&)>& write);

    std::unique_ptr<Ui::TfrmStatistiche> ui;
    std::unique_ptr<StatisticsScan> m_scan;
    ProgressWatch* m_progress;
    bool m_counted = false;
};
