/*
 * Counts the visits of a chosen period and hands the result to the view icoGrafici, from which
 * printing and exporting read it back. A count starts in btnAggiornaClick, which creates m_scan
 * and lets m_progress follow it; both a finished and an interrupted count end in EndScan. The
 * summary in the view, not the date fields, says which period the figures belong to. m_counted
 * tells whether that summary comes from an ended count, and guards printing and exporting.
 */
#include "gui/statistics/Statistiche.h"
#include "ui_Statistiche.h"

#include "core/access/PasswordStore.h"
#include "core/io/Clock.h"
#include "core/privacy/Settings.h"
#include "core/statistics/StatisticsScan.h"
#include "core/text/FormatSettings.h"
#include "report/StatisticsCharts.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/PeriodFields.h"
#include "widgets/ProgressWatch.h"
#include "widgets/SaveDialog.h"
#include "widgets/TDateEdit.h"

#include <QTableWidget>

namespace {

// The period shown at the opening: the last 30 days up to today.
constexpr int DefaultDays = 30;
// The exported picture has twice the pixels of the drawing on the screen.
constexpr qreal ImageScale = 2;

} // namespace

TfrmStatistiche::TfrmStatistiche(QWidget* owner)
    : TPeriodDialog(owner), ui(std::make_unique<Ui::TfrmStatistiche>())
{
    ui->setupUi(this);
    setCentred(false);
    setWindowState(Qt::WindowMaximized);
    setBackgroundGradient(Look::argb(0xFF6495ED), Look::argb(0xFFFFFFFF));

    ui->lblTitolo->setFont(Look::font(QStringLiteral("Verdana"), 12));
    Look::setTextColor(ui->lblTitolo, Look::argb(0xFFFFFF00));
    for (QLabel* caption : {ui->titDal, ui->titAl})
        caption->setFont(Look::font(QStringLiteral("Verdana"), 12));
    const QFont field = Look::font(QStringLiteral("Verdana"), 12, true);
    SetupPeriod(ui->dtDal, ui->dtAl, field,
                {ui->btnAggiorna, ui->btnAnnulla, ui->btnStampa, ui->btnEsportaImmagine,
                 ui->btnEsportaCsv, ui->btnTabella, ui->btnChiudi},
                ui->panInfo);

    const std::pair<QLabel*, QWidget*> captions[] = {{ui->titDal, ui->dtDal},
                                                     {ui->titAl, ui->dtAl}};
    for (const auto& [caption, field] : captions) {
        caption->setBuddy(field);
        // text() returns a copy, so the label keeps its mnemonic. The '&' goes first, then the
        // last character: "&Dal:" would become "Dal".
        field->setAccessibleName(caption->text().remove(QLatin1Char('&')).chopped(1));
    }

    // The period, its count, the charts or their tables, then the commands
    // under them from left to right.
    QList<QWidget*> order = {ui->dtDal, ui->dtAl, ui->btnAggiorna, ui->btnAnnulla};
    // Charts and tables both stand in the chain although one set is hidden at a time: Qt passes
    // over hidden widgets, so the order holds in either view.
    order += ui->icoGrafici->charts();
    for (QWidget* table : ui->icoGrafici->tables())
        order.append(table);
    order +=
        {ui->btnStampa, ui->btnEsportaImmagine, ui->btnEsportaCsv, ui->btnTabella, ui->btnChiudi};
    // setTabOrder links just two widgets, so the chain is built pair by pair from the front.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (TDateEdit* field : {ui->dtDal, ui->dtAl})
        connect(field, &TDateEdit::edited, this, &TfrmStatistiche::ShowWhetherStale);

    connect(ui->btnAggiorna, &QPushButton::clicked, this, &TfrmStatistiche::btnAggiornaClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmStatistiche::btnAnnullaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmStatistiche::btnStampaClick);
    connect(ui->btnEsportaImmagine, &QPushButton::clicked, this,
            &TfrmStatistiche::btnEsportaImmagineClick);
    connect(ui->btnEsportaCsv, &QPushButton::clicked, this, &TfrmStatistiche::btnEsportaCsvClick);
    connect(ui->btnTabella, &QPushButton::clicked, this, &TfrmStatistiche::btnTabellaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmStatistiche::btnChiudiClick);
    m_progress = new ProgressWatch(ui->prgCalcolo, ui->btnAnnulla, this);

    ShowHints(
        {
            {ui->btnAggiorna,
             QStringLiteral("Calcola le statistiche delle visite del periodo scelto.")},
            {ui->btnAnnulla, QStringLiteral("Interrompe il calcolo in corso.")},
            {ui->btnStampa, QStringLiteral("Stampa i grafici e i dati del periodo su una pagina.")},
            {ui->btnEsportaImmagine, QStringLiteral("Salva i grafici e i dati come immagine PNG.")},
            {ui->btnEsportaCsv,
             QStringLiteral("Salva i conteggi giorno per giorno in un file da aprire con un foglio "
                            "di calcolo.")},
            {ui->btnTabella,
             QStringLiteral(
                 "Mostra i valori di ogni grafico in una tabella, o di nuovo i grafici.")},
            {ui->btnChiudi, QStringLiteral("Chiudi questa schermata.")},
        },
        {this, ui->panContainer, ui->shpContainer, ui->shpSezione01, ui->shpInfo, ui->shpPeriodo,
         ui->bkgTitolo, ui->icoGrafici},
        {ui->lblTitolo, ui->icoLogo, ui->panInfo, ui->prgCalcolo, ui->titDal, ui->titAl});
}

// Defaulted here because Ui::TfrmStatistiche and StatisticsScan are only declared in the header,
// and their unique_ptrs need the full types.
TfrmStatistiche::~TfrmStatistiche() = default;

void TfrmStatistiche::FormShow()
{
    const QDate today = Clock::today();
    // Both end days count, hence the 1: with 30 days the start is 29 days back, so 30 June gives 1
    // June.
    ui->dtDal->setDate(today.addDays(1 - DefaultDays));
    ui->dtAl->setDate(today);
    btnAggiornaClick();
}

// The progress is stopped before the scan is destroyed, because its callbacks use m_scan.
// Afterwards m_scan is null until the next count.
void TfrmStatistiche::StopRead()
{
    m_progress->Stop();
    m_scan.reset();
}

// Starts a count, provided that the fields hold a valid period; otherwise the faulty field gets
// the focus and the earlier figures stay usable. The new scan replaces the previous one.
void TfrmStatistiche::btnAggiornaClick()
{
    if (const PeriodFields::Fault fault = PeriodFields::Check(ui->dtDal, ui->dtAl); fault.field) {
        MsgBox::Warning(fault.warning);
        fault.field->setFocus();
        return;
    }
    const Period period = PeriodFields::Read(ui->dtDal, ui->dtAl);

    m_scan = std::make_unique<StatisticsScan>(period.first, period.last);
    // The old figures stay in the view while the new count runs, but HasFigures now refuses them
    // until EndScan.
    m_counted = false;
    SetCounting(true);
    m_scan->Start();
    m_progress->Start(
        m_scan->progress().daysInScan,
        [this] {
            // The scan is asked anew at each call, so one State holds days done and end from the
            // same reading.
            const StatisticsScan::Progress progress = m_scan->progress();
            return ProgressWatch::State{progress.daysDone, progress.finished};
        },
        {}, [this] { EndScan(false); });
}

void TfrmStatistiche::btnAnnullaClick()
{
    // The days read whole stay counted; a read in progress is left to itself.
    m_scan->Stop();
    // Ends the count at once with what the scan has so far, without waiting for m_progress to
    // report an end.
    EndScan(true);
}

// The common end of a count: stopped is true when the user interrupted it, false when m_progress
// saw it finish. The scan itself is kept, since the CSV export still needs its days.
void TfrmStatistiche::EndScan(bool stopped)
{
    m_progress->Stop();
    VisitStatistics::Summary summary = m_scan->summary();
    ui->icoGrafici->setSummary(summary);
    m_counted = true;
    // Must follow setSummary and m_counted, since it compares the fields with the period of the
    // new summary and dims nothing while m_counted is false.
    ShowWhetherStale();
    QString status;
    // One message at most: an interruption hides the note on the unread file. A complete count
    // leaves the status as it was.
    if (stopped)
        status = QStringLiteral("Calcolo interrotto al %1: i giorni successivi non sono contati.")
                     .arg(FormatSettings::DateToStr(m_scan->lastDone()));
    else if (m_scan->keptUnread())
        status = QStringLiteral("Il file Statistiche.csv non è stato letto: i giorni già "
                                "eliminati non sono contati.");
    if (!status.isEmpty())
        setStatus(status);
    SetCounting(false);
    // Comes after SetCounting(false), because a disabled button cannot take the focus.
    ui->btnAggiorna->setFocus();
}

// Locks what would change the period, start a second count or use figures not yet ready. The table
// switch and the close button stay usable during a count.
void TfrmStatistiche::SetCounting(bool counting)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->dtDal), static_cast<QWidget*>(ui->dtAl),
          static_cast<QWidget*>(ui->btnAggiorna), static_cast<QWidget*>(ui->btnStampa),
          static_cast<QWidget*>(ui->btnEsportaImmagine), static_cast<QWidget*>(ui->btnEsportaCsv)})
        widget->setEnabled(!counting);
}

// Taken from the summary in the view, so that file names match the figures even after the fields
// were edited.
Period TfrmStatistiche::Counted() const
{
    const VisitStatistics::Summary& summary = ui->icoGrafici->summary();
    return {summary.first, summary.last};
}

bool TfrmStatistiche::HasFigures() const
{
    if (m_counted)
        return true;
    MsgBox::Warning(QStringLiteral("Attenzione: nessuna statistica calcolata."));
    return false;
}

QString TfrmStatistiche::FileName(const QString& stem, const QString& extension) const
{
    return Counted().FileName(stem, extension);
}

void TfrmStatistiche::btnStampaClick()
{
    if (!HasFigures())
        return;
    // Unreadable settings do not prevent printing: the page then gets an empty sede.
    const Result<Settings::Values> settings = Settings::Read(PasswordStore::Path());
    MsgBox::ShowFailure(StatisticsCharts::Print(
        ui->icoGrafici->summary(), settings ? settings->sede : QString(), Clock::today(), this));
}

void TfrmStatistiche::btnEsportaImmagineClick()
{
    Export(FileName(QStringLiteral("Statistiche"), QStringLiteral("png")), SaveDialog::Kind::Png,
           [this](const QString& path) {
               // The size of the view on the screen is passed on, so a view of 800 by 600 gives a
               // picture of 1600 by 1200.
               return StatisticsCharts::WritePng(path, ui->icoGrafici->summary(),
                                                 ui->icoGrafici->size(), ImageScale);
           });
}

void TfrmStatistiche::btnEsportaCsvClick()
{
    Export(FileName(QStringLiteral("Statistiche_visite"), QStringLiteral("csv")),
           SaveDialog::Kind::Csv, [this](const QString& path) {
               const VisitStatistics::Summary& summary = ui->icoGrafici->summary();
               // The limits come from the summary and the daily counts from the scan, which is why
               // m_scan outlives its count.
               return VisitStatistics::WriteCsv(path, summary.first, summary.last, m_scan->days());
           });
}

void TfrmStatistiche::Export(const QString& name, SaveDialog::Kind kind,
                             const std::function<Result<void>(const QString&)>& write)
{
    if (!HasFigures())
        return;
    const QString path = SaveDialog::Exec(this, name, kind);
    // An empty path means that no file was chosen, which is no failure and gets no warning.
    if (path.isEmpty())
        return;
    if (!write(path))
        MsgBox::Warning(QStringLiteral("Attenzione: impossibile salvare il file."));
}

void TfrmStatistiche::btnTabellaClick()
{
    const bool tables = !ui->icoGrafici->showsTables();
    ui->icoGrafici->setShowTables(tables);
    // The button names the view that the next click brings, not the present one.
    ui->btnTabella->setText(tables ? QStringLiteral("Mostra g&rafici")
                                   : QStringLiteral("Mostra &tabella"));
}

void TfrmStatistiche::btnChiudiClick()
{
    close();
}

void TfrmStatistiche::ShowWhetherStale()
{
    // Editing a date back to the counted period lifts the dimming again, without a new count.
    ui->icoGrafici->setStale(m_counted && !PeriodFields::Hold(ui->dtDal, ui->dtAl, Counted()));
}

// Enter in a date counts the period.
bool TfrmStatistiche::EnterIn(QObject* watched)
{
    auto* field = qobject_cast<TDateEdit*>(watched);
    if (!field)
        return false;
    // Comes before the count, which reads the dates from the fields. For a widget that is no date
    // field the false above tells the caller that Enter was not used here.
    field->takeTyped();
    btnAggiornaClick();
    return true;
}
