/*
 * Searches the visits of a period for a text and offers the result for printing and export.
 * btnCercaClick checks the fields, starts an ArchiveSearch and lets a ProgressWatch follow it;
 * completion and cancellation both finish in EndSearch, which fills the list. The search object is
 * kept after it ends, because the totals, the print title and the export name are read from it. A
 * rejected search drops it, so those readers also handle its absence.
 */
#include "gui/archive/Cerca_Storico.h"
#include "ui_Cerca_Storico.h"

#include "core/archive/ArchiveSearch.h"
#include "core/io/Clock.h"
#include "core/text/FormatSettings.h"
#include "gui/archive/CsvExportCommand.h"
#include "report/ReportPrinting.h"
#include "report/SearchReport.h"
#include "widgets/ListLineLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/PeriodFields.h"
#include "widgets/ProgressWatch.h"
#include "widgets/TDateEdit.h"

TfrmCerca_Storico::TfrmCerca_Storico(QWidget* owner)
    : TPeriodDialog(owner), ui(std::make_unique<Ui::TfrmCerca_Storico>())
{
    ui->setupUi(this);
    setFixedLook(QSize(1016, 713));
    setBackgroundGradient(Look::argb(0xFF6495ED), Look::argb(0xFFFFFFFF));

    ui->lblTitolo->setFont(Look::font(QStringLiteral("Verdana"), 12));
    Look::setTextColor(ui->lblTitolo, Look::argb(0xFFFFFF00));
    ui->lblIstruzioni->setFont(Look::font(QStringLiteral("Verdana"), 13));
    Look::setTextColor(ui->lblIstruzioni, Look::argb(0xFF1F3F66));
    for (QLabel* caption : {ui->titTesto, ui->titDal, ui->titAl})
        caption->setFont(Look::font(QStringLiteral("Verdana"), 12));
    const QFont field = Look::font(QStringLiteral("Verdana"), 12, true);
    ui->txtTesto->setFont(field);
    ui->lblTotale->setFont(field);
    SetupPeriod(ui->dtDal, ui->dtAl, field,
                {ui->btnCerca, ui->btnAnnulla, ui->btnStampa, ui->btnEsporta, ui->btnChiudi},
                ui->panInfo);
    // The text field is not among the SetupPeriod arguments, so its filter is installed here;
    // EnterIn counts on events from it.
    ui->txtTesto->installEventFilter(this);
    ListLineLook::Apply(ui->lstRisultati);
    ListLineLook::ShowWide(ui->lstRisultati);
    frxReport = SearchReport::CreateTemplate(this);

    // Each field is named after its caption, which leads to it.
    const std::pair<QLabel*, QWidget*> captions[] = {
        {ui->titTesto, ui->txtTesto}, {ui->titDal, ui->dtDal}, {ui->titAl, ui->dtAl}};
    for (const auto& [caption, field] : captions) {
        // The buddy makes the caption's mnemonic lead to the field. The accessible name drops the
        // mnemonic mark and the last character, so "&Dal:" would give "Dal". A caption must
        // therefore end in one character that can be spared.
        caption->setBuddy(field);
        field->setAccessibleName(caption->text().remove(QLatin1Char('&')).chopped(1));
    }
    ui->lstRisultati->setAccessibleName(QStringLiteral("Visite trovate"));

    // The search, the visits found, then the commands under them.
    setTabOrder(ui->txtTesto, ui->dtDal);
    // Each call places its second widget right after its first, so the pairs form a chain. A new
    // widget in the middle has to split a pair into two calls.
    setTabOrder(ui->dtDal, ui->dtAl);
    setTabOrder(ui->dtAl, ui->btnCerca);
    setTabOrder(ui->btnCerca, ui->btnAnnulla);
    setTabOrder(ui->btnAnnulla, ui->lstRisultati);
    setTabOrder(ui->lstRisultati, ui->btnStampa);
    setTabOrder(ui->btnStampa, ui->btnEsporta);
    setTabOrder(ui->btnEsporta, ui->btnChiudi);

    connect(ui->btnCerca, &QPushButton::clicked, this, &TfrmCerca_Storico::btnCercaClick);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &TfrmCerca_Storico::btnAnnullaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmCerca_Storico::btnStampaClick);
    connect(ui->btnEsporta, &QPushButton::clicked, this, &TfrmCerca_Storico::btnEsportaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmCerca_Storico::btnChiudiClick);
    // StopRead and EndSearch use this pointer without testing it, so it has to be set before
    // either can run.
    m_progress = new ProgressWatch(ui->prgRicerca, ui->btnAnnulla, this);

    ShowHints(
        {
            {ui->btnCerca,
             QStringLiteral("Cerca il testo indicato nelle visite del periodo scelto.")},
            {ui->btnAnnulla, QStringLiteral("Interrompe la ricerca in corso.")},
            {ui->btnStampa, QStringLiteral("Stampa l'elenco delle visite trovate.")},
            {ui->btnEsporta,
             QStringLiteral(
                 "Salva le visite trovate in un file da aprire con un foglio di calcolo.")},
            {ui->btnChiudi, QStringLiteral("Chiudi questa schermata.")},
        },
        {this, ui->panContainer, ui->shpContainer, ui->shpSezione01, ui->shpInfo, ui->sfoIstruzioni,
         ui->bkgTitolo, ui->lstRisultati},
        {ui->lblTitolo, ui->lblIstruzioni, ui->shpTrova, ui->icoLogo, ui->panInfo, ui->lblTotale,
         ui->prgRicerca, ui->titTesto, ui->titDal, ui->titAl});
}

TfrmCerca_Storico::~TfrmCerca_Storico() = default;

// Proposes the current month up to today: on 17 March the period is 1 to 17 March, and on the
// first of a month both ends are the same day.
void TfrmCerca_Storico::FormShow()
{
    const QDate today = Clock::today();
    ui->dtDal->setDate(QDate(today.year(), today.month(), 1));
    ui->dtAl->setDate(today);
    ui->txtTesto->setFocus();
}

void TfrmCerca_Storico::StopRead()
{
    // The watch stops first, since the closures it was given read m_search, which the next line
    // destroys.
    m_progress->Stop();
    m_search.reset();
}

void TfrmCerca_Storico::btnCercaClick()
{
    const QString text = ui->txtTesto->text();
    // A search that is not made leaves no results of an earlier one in sight.
    const auto reject = [this](const QString& warning, QWidget* field) {
        // Without a search TotalText returns an empty text, and printing and export fall back to
        // an empty title and name.
        m_search.reset();
        ui->lstRisultati->clear();
        ui->lblTotale->clear();
        MsgBox::Warning(warning);
        field->setFocus();
    };
    // The text is not trimmed: spaces alone count as a text and are passed on as typed.
    if (text.isEmpty())
        return reject(QStringLiteral("Attenzione: indicare il testo da cercare."), ui->txtTesto);
    // A null field means that the period is acceptable; otherwise it is the field to correct, and
    // it gets the focus.
    if (const PeriodFields::Fault fault = PeriodFields::Check(ui->dtDal, ui->dtAl); fault.field)
        return reject(fault.warning, fault.field);
    const Period period = PeriodFields::Read(ui->dtDal, ui->dtAl);

    m_search = std::make_unique<ArchiveSearch>(text, period.first, period.last);
    // Kept apart from the field, which can be edited again once the search is over; the print
    // title must name the text that was searched.
    m_searchText = text;
    // Cleared before the first total is shown, or a new search would be reported as interrupted
    // after an earlier cancellation.
    m_stopped = false;
    ui->lstRisultati->clear();
    ui->lblTotale->clear();
    SetSearching(true);
    m_search->Start();
    // The watch gets the number of days as its goal, then three closures: the state of the search,
    // the refresh of the total and the normal end. The first dereferences m_search, so the search
    // must stay alive until the watch is stopped.
    m_progress->Start(
        m_search->daysInPeriod(),
        [this] {
            const ArchiveSearch::Progress progress = m_search->progress();
            return ProgressWatch::State{progress.daysSearched, progress.finished};
        },
        [this] { ShowTotal(); }, [this] { EndSearch(false); });
}

void TfrmCerca_Storico::btnAnnullaClick()
{
    // What was found up to the last day read whole stays in the results; a
    // read in progress is left to itself.
    m_search->Stop();
    // True makes the total name the last day searched instead of reporting a complete search.
    EndSearch(true);
}

void TfrmCerca_Storico::EndSearch(bool stopped)
{
    // The order below matters: the watch stops before the results are taken, and m_stopped is set
    // before ShowTotal because the wording depends on it.
    m_progress->Stop();
    m_stopped = stopped;
    // The list was emptied at the start and is filled only here, so the rows appear together at
    // the end while the total alone moves during the search.
    ui->lstRisultati->setItems(m_search->rows());
    ListLineLook::ShowWide(ui->lstRisultati);
    ShowTotal();
    // Must come before the focus calls below, because a disabled widget does not accept the focus
    // and txtTesto is disabled during a search.
    SetSearching(false);
    if (ui->lstRisultati->count() == 0) {
        ui->txtTesto->setFocus();
        return;
    }
    ui->lstRisultati->setItemIndex(0);
    // As after Tab: the focus frame shows where the keyboard is.
    ui->lstRisultati->setFocus(Qt::TabFocusReason);
}

void TfrmCerca_Storico::ShowTotal()
{
    ui->lblTotale->setText(TotalText());
}

QString TfrmCerca_Storico::TotalText() const
{
    // Nothing was searched, or the last attempt was rejected, so there is nothing to count.
    if (!m_search)
        return {};
    const ArchiveSearch::Progress progress = m_search->progress();
    // Only 1 takes the singular: 1 gives "1 giorno", while 0 gives "0 giorni" and 2 gives "2
    // giorni".
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    const QString found = QStringLiteral("%1 in %2")
                              .arg(progress.rowsFound)
                              .arg(count(progress.daysFound, "giorno", "giorni"));
    QString total;
    // Interruption is tested first, so a search cancelled without a find still names the day it
    // reached and does not claim that the period holds nothing. A finished search with 5 rows on 2
    // days gives "Visite trovate: 5 in 2 giorni".
    if (m_stopped)
        total = QStringLiteral("Ricerca interrotta al %1: visite trovate %2")
                    .arg(FormatSettings::DateToStr(m_search->lastSearched()), found);
    else if (progress.finished && progress.rowsFound == 0)
        total = QStringLiteral("Nessuna visita trovata");
    else
        total = QStringLiteral("Visite trovate: ") + found;
    // Registers that could not be read are added to whichever wording was chosen, as in "Visite
    // trovate: 5 in 2 giorni, 1 registro non letto".
    if (progress.daysUnread > 0)
        total += QStringLiteral(", ") +
                 count(progress.daysUnread, "registro non letto", "registri non letti");
    // The full stop belongs to the "Nessuna visita trovata" wording alone and comes after the
    // unread count. The condition repeats that branch and must change with it.
    if (progress.finished && !m_stopped && progress.rowsFound == 0)
        total += QLatin1Char('.');
    return total;
}

void TfrmCerca_Storico::SetSearching(bool searching)
{
    // Cancel and close are left out, so both remain usable during a search.
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->txtTesto), static_cast<QWidget*>(ui->dtDal),
          static_cast<QWidget*>(ui->dtAl), static_cast<QWidget*>(ui->btnCerca),
          static_cast<QWidget*>(ui->btnStampa), static_cast<QWidget*>(ui->btnEsporta)})
        widget->setEnabled(!searching);
}

Period TfrmCerca_Storico::Searched() const
{
    // Needs a search, which both callers test for. The end is the last day searched, not the one
    // asked for: a search of 1 to 31 March stopped after the 12th gives 1 to 12 March.
    return {m_search->first(), m_search->lastSearched()};
}

void TfrmCerca_Storico::btnStampaClick()
{
    // Both values go into one arg call, so a "%2" inside the searched text is not taken for a
    // placeholder.
    const QString title =
        m_search ? QStringLiteral("Ricerca di \"%1\" %2").arg(m_searchText, Searched().Title())
                 : QString();
    if (ui->lstRisultati->count() == 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: nessuna visita da stampare."));
        return;
    }
    SearchReport::Fill(frxReport, title, ui->lstRisultati->items(), TotalText(), Clock::today());
    MsgBox::ShowFailure(Report::Print(*frxReport, Report::DocumentName(title), this));
}

void TfrmCerca_Storico::btnEsportaClick()
{
    QList<CsvExport::Row> rows;
    // Each list entry is split back into its date and visit line, so the list must keep the rows
    // exactly as the search gave them. An empty list is refused by CsvExportCommand::Run.
    for (const QString& row : ui->lstRisultati->items())
        rows.append({ArchiveSearch::RowDate(row), ArchiveSearch::RowLine(row)});
    const QString name =
        m_search ? Searched().FileName(QStringLiteral("Ricerca_visite"), QStringLiteral("csv"))
                 : QString();
    // Days left unread are told in the file as in the window.
    const bool unread = m_search && m_search->daysUnread() > 0;
    CsvExportCommand::Run(this, name, rows, unread ? TotalText() : QString());
}

void TfrmCerca_Storico::btnChiudiClick()
{
    close();
}

// Enter moves on through the fields to "Cerca".
bool TfrmCerca_Storico::EnterIn(QObject* watched)
{
    if (watched == ui->txtTesto || watched == ui->dtAl)
        ui->btnCerca->setFocus(Qt::TabFocusReason);
    else if (watched == ui->dtDal)
        ui->dtAl->setFocus(Qt::TabFocusReason);
    // Returned for every watched object, even when no branch above moved the focus.
    return true;
}
