/*
 * Shows the visits recorded on one day as a read-only list that can be searched, printed and
 * exported to CSV. SetDay stores the day's date text and its file, and FormShow reads that file
 * afresh on each showing and fills the list. The buttons then work on what is shown: search and
 * printing go to inherited methods, while the export pairs the list's lines with the day. Closing
 * leads back to the start menu.
 */
#include "gui/archive/Storico_Visite.h"
#include "ui_Storico_Visite.h"

#include "core/register/DayFile.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"
#include "gui/archive/CsvExportCommand.h"
#include "gui/help/HelpTopics.h"
#include "widgets/Look.h"
#include "widgets/Navigation.h"
#include "widgets/Navigator.h"

TfrmStorico_Visite::TfrmStorico_Visite(Navigator& screens, QWidget* parent)
    : TListWindow(parent), ui(std::make_unique<Ui::TfrmStorico_Visite>()), m_screens(screens)
{
    ui->setupUi(this);
    SetUpList({ui->lblTitolo, ui->txtTrova, ui->btnTrova, ui->panInfo, ui->lstRecords},
              Look::argb(0xFF6495ED));
    for (QPushButton* button : {ui->btnStampaRiepilogo, ui->btnEsporta, ui->btnChiudi})
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));

    // Each call only places its second widget after its first, so the pairs have to run as a chain
    // from the search field to the list.
    setTabOrder(ui->txtTrova, ui->btnTrova);
    setTabOrder(ui->btnTrova, ui->btnStampaRiepilogo);
    setTabOrder(ui->btnStampaRiepilogo, ui->btnEsporta);
    setTabOrder(ui->btnEsporta, ui->btnChiudi);
    setTabOrder(ui->btnChiudi, ui->lstRecords);

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmStorico_Visite::btnChiudiClick);
    connect(ui->btnTrova, &QPushButton::clicked, this, &TfrmStorico_Visite::btnTrovaClick);
    connect(ui->btnStampaRiepilogo, &QPushButton::clicked, this,
            &TfrmStorico_Visite::btnStampaRiepilogoClick);
    connect(ui->btnEsporta, &QPushButton::clicked, this, &TfrmStorico_Visite::btnEsportaClick);
    connect(ui->txtTrova, &QLineEdit::returnPressed, this, &TfrmStorico_Visite::txtTrovaKeyDown);
    connect(ui->btnGuida, &TImage::clicked, this, &TfrmStorico_Visite::btnGuidaClick);

    ConnectHints(
        {{ui->btnChiudi, QStringLiteral("Chiudi questa schermata.")},
         {ui->btnGuida, QStringLiteral("Visualizza la guida in linea.")},
         {ui->btnStampaRiepilogo, QStringLiteral("Stampa il presente riepilogo giornaliero.")},
         {ui->btnEsporta, QStringLiteral("Salva il presente riepilogo giornaliero in un file da "
                                         "aprire con un foglio di calcolo.")},
         {ui->btnTrova, QStringLiteral("Trova la voce in elenco contenente il testo indicato.")}},
        {ui->panContainer, ui->shpContainer, ui->shpSezione01, ui->shpInfo, ui->sfoIstruzioni,
         ui->icoIstruzioni, ui->bkgTitolo, ui->lstRecords},
        {ui->lblTitolo, ui->txtTrova, ui->shpTrova, ui->icoLogo, ui->panInfo});

    // Kept before a showing can replace it; FormShow puts it back first, so a warning about one
    // day does not linger over the next.
    m_ready = ui->panInfo->text();
}

// Defined here, where ui_Storico_Visite.h makes the form type complete; the header only
// forward-declares it, and unique_ptr cannot delete an incomplete type.
TfrmStorico_Visite::~TfrmStorico_Visite() = default;

// Only stores the values, so it has to be called before the window is shown. While a day is on
// display, the export would give the old lines the new date, because it reads m_day but takes its
// rows from the list.
void TfrmStorico_Visite::SetDay(const QString& day, const QString& file)
{
    m_day = day;
    m_file = file;
}

void TfrmStorico_Visite::FormShow()
{
    ui->lblTitolo->setText(QStringLiteral("Registro visite del ") + m_day);
    ui->lstRecords->clear();
    setStatus(m_ready);

    // A day without a day file is an empty register, not an error; a day
    // file that cannot be read shows as one too, but is told.
    DayFile::Content day = DayFile::Load(m_file);
    if (!day.read()) {
        if (day.exists())
            setStatus(QStringLiteral(
                "Attenzione: il registro di questo giorno esiste ma non può essere letto."));
        return;
    }

    ShowLines(std::move(day.lines));
}

bool TfrmStorico_Visite::FormClose()
{
    m_screens.ShowStartMenu(this);
    return true;
}

void TfrmStorico_Visite::btnChiudiClick()
{
    close();
}

void TfrmStorico_Visite::btnStampaRiepilogoClick()
{
    PrintSummary();
}

void TfrmStorico_Visite::btnEsportaClick()
{
    // The date is parsed back from its text once and serves both for each row and for the file
    // name.
    const QDate day = FormatSettings::StrToDate(m_day);
    QList<CsvExport::Row> rows;
    for (const QString& line : ui->lstRecords->items())
        rows.append({day, line});
    CsvExportCommand::Run(
        this, QStringLiteral("Registro_visite_del_%1.csv").arg(FormatSettings::DateInFileName(day)),
        rows);
}

void TfrmStorico_Visite::btnTrovaClick()
{
    PressFind();
}

void TfrmStorico_Visite::txtTrovaKeyDown()
{
    FindFieldEnter();
}

void TfrmStorico_Visite::btnGuidaClick()
{
    m_screens.ShowHelp(this, HelpTopics::Archive());
}
