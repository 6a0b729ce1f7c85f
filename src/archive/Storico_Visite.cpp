/*
 * Shows the register of one past day, read-only, and lets the operator search, print or export it.
 * The day comes from the archive menu: FormShow reads its date and file each time the window
 * appears and fills the list, and the find, print and export commands all work on that list.
 * Moving the mouse over the widgets drives the hint in the information panel. Closing leads to the
 * start menu.
 */
#include "Storico_Visite.h"
#include "ui_Storico_Visite.h"

#include "app/Avvio.h"
#include "app/Screens.h"
#include "archive/ExportCsv.h"
#include "archive/MenuStorico.h"
#include "help/Guida.h"
#include "platform/FormatSettings.h"
#include "platform/Look.h"
#include "platform/MouseMove.h"
#include "platform/Navigation.h"
#include "platform/Text.h"
#include "register/DayFile.h"
#include "register/ListFind.h"
#include "register/ListLineLook.h"
#include "report/DaySummary.h"

TfrmStorico_Visite::TfrmStorico_Visite(TScreens& screens, QWidget* parent)
    : TForm(parent), ui(new Ui::TfrmStorico_Visite), m_screens(screens)
{
    ui->setupUi(this);
    setWindowState(Qt::WindowMaximized);
    setBackgroundGradient(Look::argb(0xFF6495ED), Look::argb(0xFFFFFFFF));

    ui->lblTitolo->setFont(Look::font(QStringLiteral("Verdana"), 12));
    Look::setTextColor(ui->lblTitolo, Look::argb(0xFFFFFF00));
    ui->txtTrova->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    for (QPushButton* button :
         {ui->btnTrova, ui->btnStampaRiepilogo, ui->btnEsporta, ui->btnChiudi})
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));
    ui->panInfo->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    Look::setTextColor(ui->panInfo, Look::argb(0xFFFFFFFF));
    ui->panInfo->adjustSize();
    ListLineLook::Apply(ui->lstRecords);
    // Made once for the life of the window; each print passes it on with the list and the title as
    // they stand then.
    frxReport = DaySummary::CreateTemplate(this);

    // Each call places its second widget right after its first, so the pairs have to form one
    // chain, in this order. A new button needs both its neighbours' calls changed.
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

    const std::pair<QWidget*, QString> hints[] = {
        {ui->btnChiudi, QStringLiteral("Chiudi questa schermata.")},
        {ui->btnGuida, QStringLiteral("Visualizza la guida in linea.")},
        {ui->btnStampaRiepilogo, QStringLiteral("Stampa il presente riepilogo giornaliero.")},
        {ui->btnEsporta, QStringLiteral("Salva il presente riepilogo giornaliero in un file da "
                                        "aprire con un foglio di calcolo.")},
        {ui->btnTrova, QStringLiteral("Trova la voce in elenco contenente il testo indicato.")},
    };
    // The handler keeps its own copy of the hint, because the array ends with the constructor.
    for (const auto& [widget, hint] : hints)
        MouseMove::Connect(widget, [this, hint] { setStatus(hint); });
    const QList<QWidget*> surfaces = {
        this,          ui->panContainer,  ui->shpContainer,  ui->shpSezione01,
        ui->shpInfo,   ui->sfoIstruzioni, ui->icoIstruzioni, ui->bkgTitolo,
        ui->lstRecords};
    // The surfaces around the buttons empty the panel; without them the last hint would stay after
    // the mouse has left its button.
    for (QWidget* surface : surfaces)
        MouseMove::Connect(surface, [this] { setStatus(QString()); });
    const QList<QWidget*> passive = {ui->lblTitolo, ui->txtTrova, ui->shpTrova, ui->icoLogo,
                                     ui->panInfo};
    for (QWidget* widget : passive)
        MouseMove::Stop(widget);

    // Called last, when the widgets and their connections are in place.
    FormCreate();
}

TfrmStorico_Visite::~TfrmStorico_Visite()
{
    delete ui;
}

TListBox* TfrmStorico_Visite::lstRecords() const
{
    return ui->lstRecords;
}

void TfrmStorico_Visite::FormCreate()
{
    FormatSettings::Apply();
}

void TfrmStorico_Visite::FormShow()
{
    // Read at each showing and not kept: the window is reused, and the menu may hold another day
    // by then.
    const TfrmMenuStorico* menu = m_screens.frmMenuStorico;
    ui->lblTitolo->setText(QStringLiteral("Registro visite del ") + Text::Trim(menu->DataInizio()));
    // Cleared before the read, so that the lines of the day shown earlier cannot stand under the
    // new title.
    ui->lstRecords->clear();

    // A day without a day file is an empty register, not an error.
    std::optional<QStringList> lines = DayFile::Read(Text::Trim(menu->File()));
    // The title and the cleared list already stand, so the window shows this day as empty.
    if (!lines)
        return;

    // The lines are moved into the list, so they must not be used after this.
    ui->lstRecords->setItems(std::move(*lines));
    ui->lstRecords->setItemIndex(0);
    ListLineLook::ShowWide(ui->lstRecords);
    ui->txtTrova->clear();
    ui->txtTrova->setFocus();
}

bool TfrmStorico_Visite::FormClose()
{
    // The start menu follows, not the archive menu in which the day was chosen.
    Nav::SwitchScreen(this, m_screens.frmAvvio);
    return true;
}

void TfrmStorico_Visite::btnChiudiClick()
{
    close();
}

void TfrmStorico_Visite::btnStampaRiepilogoClick()
{
    DaySummary::Print(frxReport, ui->lstRecords, ui->lblTitolo, this);
}

void TfrmStorico_Visite::btnEsportaClick()
{
    // The date comes from the same text as the title, so the rows and the file name carry the day
    // on show.
    const QDate day = FormatSettings::StrToDate(Text::Trim(m_screens.frmMenuStorico->DataInizio()));
    QList<CsvExport::Row> rows;
    // A line holds no date of its own here, so each row is given the day. An empty list gives no
    // rows, and the export is still offered.
    for (const QString& line : ui->lstRecords->items())
        rows.append({day, line});
    // The day 5 March 2024 gives Registro_visite_del_05_03_2024.csv; the date is written with
    // underscores because a slash cannot stand in a file name.
    ExportCsv::Run(this,
                   QStringLiteral("Registro_visite_del_%1.csv")
                       .arg(day.toString(QStringLiteral("dd_MM_yyyy"))),
                   rows);
}

void TfrmStorico_Visite::btnTrovaClick()
{
    // The search state is a member, so it lasts from one press to the next.
    ListFind::Press(m_search, ui->lstRecords, ui->txtTrova->text());
}

void TfrmStorico_Visite::txtTrovaKeyDown()
{
    // Enter in the search box moves the focus to the button; this handler starts no search itself.
    ui->btnTrova->setFocus();
}

void TfrmStorico_Visite::setStatus(const QString& text)
{
    ui->panInfo->setText(text);
    // The panel is fitted to its text, so it is resized after every change, also when the text
    // becomes empty.
    ui->panInfo->adjustSize();
}

void TfrmStorico_Visite::btnGuidaClick()
{
    TfrmGuida::ShowTopic(this, HelpTopics::Archive());
}
