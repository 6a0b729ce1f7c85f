#pragma once

#include "core/archive/Period.h"
#include "widgets/PeriodFields.h"
#include "widgets/TPeriodDialog.h"

#include <QDate>
#include <memory>

class ArchiveSearch;
class ProgressWatch;

namespace Report {
class TReport;
}

namespace Ui {
class TfrmCerca_Storico;
}

// Finds a text in the registers of a period: every visit line that holds it,
// day by day, to print or to hand to a spreadsheet. A dialog of the date
// selection window; it only reads the day files.
class TfrmCerca_Storico : public TPeriodDialog
{
    Q_OBJECT

public:
    explicit TfrmCerca_Storico(QWidget* owner);
    ~TfrmCerca_Storico() override;

protected:
    void FormShow() override;
    bool EnterIn(QObject* watched) override;
    void StopRead() override;

private:
    void btnCercaClick();
    void btnAnnullaClick();
    void btnStampaClick();
    void btnEsportaClick();
    void btnChiudiClick();

    void EndSearch(bool stopped);
    // The count of what was found, so far or in all.
    void ShowTotal();
    // The totals as the window, the printed results and the file give them.
    QString TotalText() const;
    void SetSearching(bool searching);

    // The days searched, so far or in all.
    Period Searched() const;

    std::unique_ptr<Ui::TfrmCerca_Storico> ui;
    Report::TReport* frxReport;
    std::unique_ptr<ArchiveSearch> m_search;
    QString m_searchText;
    ProgressWatch* m_progress;
    bool m_stopped = false;
};
