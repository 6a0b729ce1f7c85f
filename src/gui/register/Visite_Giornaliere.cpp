/*
 * Runs the screen of today's visits: the register is loaded for the day, listed through a model,
 * changed one line at a time and saved on leaving. Lines travel as text, split into fields when a
 * dialog or a badge needs them and composed again when a dialog hands them back. Additions,
 * changes and removals go through m_register, and their results end in RecoveryWritten, while its
 * signals keep the expected visitors and the roll call in step with the lines. FormShow has to run
 * before SaveList, which reads the day file's path from the hidden label that FormShow fills.
 */
#include "gui/register/Visite_Giornaliere.h"
#include "ui_Visite_Giornaliere.h"

#include "core/access/PasswordStore.h"
#include "core/io/Clock.h"
#include "core/privacy/Settings.h"
#include "core/register/DayFile.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "core/shared/SharedDesk.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"
#include "gui/help/HelpTopics.h"
#include "gui/privacy/ChangeLogWriter.h"
#include "gui/register/Aggiungi_Voce.h"
#include "gui/register/Attesi.h"
#include "gui/register/Modifica_Voce.h"
#include "gui/register/Presenti.h"
#include "gui/register/RegisterModel.h"
#include "gui/start/Startup.h"
#include "report/BadgeReport.h"
#include "widgets/ListLineLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"
#include "widgets/Navigator.h"
#include "widgets/SaveDialog.h"
#include "widgets/WindowShortcut.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <memory>

namespace {
// Shared by exit and deletion, which both test for an empty list before they test for a selection.
const QString EmptyListText = QStringLiteral("Attenzione: l'elenco non contiene nessuna voce.");
// Shown when the day file cannot be written and again when the copy chosen in its place cannot.
const QString SaveFailedText = QStringLiteral("Attenzione: il sistema non permette di salvare i "
                                              "dati.\n\r\n\rAccertarsi che il file non sia già "
                                              "aperto.");
} // namespace

TfrmVisite_Giornaliere::TfrmVisite_Giornaliere(Navigator& screens, QWidget* parent)
    : TListWindow(parent), ui(std::make_unique<Ui::TfrmVisite_Giornaliere>()), m_screens(screens)
{
    ui->setupUi(this);
    // The row number in the list is passed on as the line's index to SetLine and Remove, so the
    // model has to keep its rows in the order of m_register's lines.
    ui->lstRecords->setListModel(new RegisterModel(m_register, this));
    SetUpList({ui->lblTitolo, ui->txtTrova, ui->btnTrova, ui->panInfo, ui->lstRecords},
              Look::argb(0xFF427AA8));
    // Hidden, yet in use: FormShow writes the day file's path into it, and SaveList takes from it
    // the file name handed to the save dialog.
    ui->lblFile->hide();
    // Beside the status line, in its look; shown while the register is shared.
    ui->lblRete->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    Look::setTextColor(ui->lblRete, Look::argb(0xFFFFFFFF));
    ui->lblRete->hide();

    connect(ui->cmdAggiungi, &TImage::clicked, this, &TfrmVisite_Giornaliere::cmdAggiungiClick);
    connect(ui->cmdModifica, &TImage::clicked, this, &TfrmVisite_Giornaliere::cmdModificaClick);
    connect(ui->cmdStampa, &TImage::clicked, this, &TfrmVisite_Giornaliere::cmdStampaClick);
    connect(ui->cmdElimina, &TImage::clicked, this, &TfrmVisite_Giornaliere::cmdEliminaClick);
    connect(ui->cmdApplica, &TImage::clicked, this, &TfrmVisite_Giornaliere::cmdApplicaClick);
    connect(ui->btnTrova, &QPushButton::clicked, this, &TfrmVisite_Giornaliere::btnTrovaClick);
    connect(ui->btnGuida, &TImage::clicked, this, &TfrmVisite_Giornaliere::btnGuidaClick);
    connect(ui->txtTrova, &QLineEdit::returnPressed, this,
            &TfrmVisite_Giornaliere::txtTrovaKeyDown);
    TfrmPresenti::ShowCount(ui->lblPresenti, ui->lblTitolo, m_register);
    connect(ui->lblPresenti, &TText::clicked, this, &TfrmVisite_Giornaliere::lblPresentiClick);
    // From anywhere in the window, the search field included.
    WindowShortcut::Add(this, QKeySequence(Qt::CTRL | Qt::Key_E), [this] { lblPresentiClick(); });

    // Who of today's expected visitors has arrived follows the lines, and
    // so does a roll call under way.
    connect(&m_register, &TodayRegister::reset, this,
            [this] { m_expected.SetRegister(&m_register.lines()); });
    connect(&m_register, &TodayRegister::unrecorded, this, &TfrmVisite_Giornaliere::RecoveryFailed);
    connect(&m_register, &TodayRegister::lineTexts, &m_expected, &ExpectedList::Follow);
    // The roll call gets a line's text from before and after a change; its answer decides whether
    // the operator is told.
    connect(&m_register, &TodayRegister::lineTexts, this,
            [this](const QString& before, const QString& after) {
                if (m_rollCall.Follow(before, after))
                    TfrmPresenti::TellUnsaved(m_rollCall);
            });
    TfrmAttesi::ShowCount(ui->lblAttesi, ui->lblTitolo, m_expected);
    connect(ui->lblAttesi, &TText::clicked, this, &TfrmVisite_Giornaliere::lblAttesiClick);
    WindowShortcut::Add(this, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { lblAttesiClick(); });
    // After the list, Tab reaches the two counts, as they stand from the left.
    for (TText* count : {ui->lblAttesi, ui->lblPresenti})
        count->setTabStop(true);
    // Each call puts its second widget right after its first, so the chain has to be built from
    // the front: list, lblAttesi, lblPresenti. With the two calls swapped, lblPresenti would not
    // follow the moved lblAttesi.
    setTabOrder(ui->lstRecords, ui->lblAttesi);
    setTabOrder(ui->lblAttesi, ui->lblPresenti);
    WindowShortcut::Add(this, QKeySequence(Qt::CTRL | Qt::Key_B), [this] { StampaBadgeClick(); });
    // Made once and owned by the list, so the pointer captured below stays valid as long as the
    // list can ask for the menu.
    auto* menu = new QMenu(ui->lstRecords);
    menu->setObjectName(QStringLiteral("mnuRecords"));
    QAction* badge = menu->addAction(QStringLiteral("Stampa badge"));
    badge->setObjectName(QStringLiteral("actStampaBadge"));
    connect(badge, &QAction::triggered, this, &TfrmVisite_Giornaliere::StampaBadgeClick);
    // Without this policy the list does not emit customContextMenuRequested, and the menu would
    // not open.
    ui->lstRecords->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->lstRecords, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) {
                // The line under the pointer is the one the menu acts on.
                const QModelIndex row = ui->lstRecords->indexAt(at);
                // A click below the last line gives an invalid index and leaves the selection
                // alone; the badge is then printed for the line selected earlier, or refused when
                // there is none.
                if (row.isValid())
                    ui->lstRecords->setItemIndex(row.row());
                // The position counts from the viewport, not from the list's frame, so the
                // viewport has to do the mapping.
                menu->popup(ui->lstRecords->viewport()->mapToGlobal(at));
            });

    ConnectHints(
        {{ui->cmdAggiungi, QStringLiteral("Registra l'ingresso di un nuovo visitatore.")},
         {ui->cmdModifica, QStringLiteral("Registra l'uscita del visitatore selezionato.")},
         {ui->cmdElimina, QStringLiteral("Elimina la voce selezionata.")},
         {ui->cmdStampa, QStringLiteral("Stampa il riepilogo dei visitatori di oggi.")},
         {ui->cmdApplica, QStringLiteral("Salva le voci in elenco e chiudi questa schermata.")},
         {ui->btnGuida, QStringLiteral("Visualizza la guida in linea.")},
         {ui->btnTrova, QStringLiteral("Trova la voce in elenco contenente il testo indicato.")},
         {ui->lblPresenti, QStringLiteral("Mostra l'elenco dei visitatori ancora presenti.")},
         {ui->lblAttesi, QStringLiteral("Mostra l'elenco dei visitatori attesi oggi.")}},
        {ui->panContainer, ui->shpContainer, ui->shpSezione01, ui->shpInfo, ui->shpNuovo,
         ui->sfoIstruzioni, ui->icoIstruzioni, ui->bkgTitolo, ui->lstRecords},
        {ui->lblTitolo, ui->lblFile, ui->txtTrova, ui->shpTrova, ui->icoLogo, ui->panInfo,
         ui->lblRete});
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr could
// not delete it there.
TfrmVisite_Giornaliere::~TfrmVisite_Giornaliere() = default;

void TfrmVisite_Giornaliere::FormShow()
{
    // Read once, so that title, path, expected visitors and roll call belong to the same day even
    // if midnight passes while one of the messages below is open.
    const QDate today = Clock::today();
    ui->lblTitolo->setText(QStringLiteral("Registro visite del ") +
                           FormatSettings::DateToStr(today));
    ui->lblFile->setText(VisitLine::DayFilePath(today));
    TodayRegister::Loaded loaded = m_register.Load(Text::Trim(ui->lblFile->text()));
    // A new showing may warn again about the recovery file, even if the last one ended with the
    // warning given.
    m_recoveryWarned = false;
    for (const TodayRegister::Kept& kept : std::as_const(loaded.kept))
        TellKept(kept, FormatSettings::DateToStr(today));
    if (!loaded.damagedJournal.isEmpty())
        MsgBox::Show(Startup::DamagedJournalText(today, loaded.damagedJournal));
    // Three outcomes: a failed result means the list could not be read, an empty string that there
    // is nothing to tell, and any other string is the path under which an incompletely read list
    // was put aside.
    const Result<QString> expected = m_expected.Load(today);
    if (!expected)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile leggere l'elenco dei visitatori "
                                    "attesi; non potrà essere modificato."));
    else if (!expected->isEmpty())
        MsgBox::Show(QStringLiteral("Attenzione: l'elenco dei visitatori attesi del giorno %1 "
                                    "non è stato letto per intero ed è stato conservato a "
                                    "parte con il nome %2.")
                         .arg(FormatSettings::DateToStr(today), QFileInfo(*expected).fileName()));
    // A roll call already running in memory goes on as it is; the disk is consulted only when none
    // is.
    if (!m_rollCall.running())
        ResumeRollCall(today);
    ShowNetwork();
    // Tested this late so that the expected visitors, the roll call and the network line are set
    // up even when the register itself could not be read.
    if (!loaded.read)
        return;

    ShowList();
}

// Shared with other desks: whether all that was made here reached the
// server.
void TfrmVisite_Giornaliere::ShowNetwork()
{
    // Drops the connection of the previous showing; otherwise each return to this screen would add
    // one more, and the text would be set several times per change. On the first showing the
    // handle is empty and the call does nothing.
    disconnect(m_networkFollow);
    SharedDesk* desk = SharedDesk::Active();
    ui->lblRete->setVisible(desk != nullptr);
    if (!desk)
        return;
    // One lambda serves both the first text and the later updates; the signal alone would leave
    // the label without a text until the next change of status.
    const auto show = [this, desk] { ui->lblRete->setText(desk->StatusText()); };
    show();
    m_networkFollow = connect(desk, &SharedDesk::statusChanged, this, show);
}

// The order of the cases matters: a roll call of an earlier day also has its keptAside path set,
// so keptDay is tested first. The other way round it would be reported as not read in full. When
// no case applies, nothing is shown.
void TfrmVisite_Giornaliere::ResumeRollCall(const QDate& today)
{
    const Result<RollCall::Resumed> resumed = m_rollCall.Resume(today);
    if (!resumed)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile leggere l'appello in corso dal file "
                                    "%1.")
                         .arg(QFileInfo(RollCall::Path()).fileName()));
    else if (resumed->running)
        MsgBox::Show(QStringLiteral("Attenzione: l'appello iniziato alle %1 non è stato terminato "
                                    "e prosegue nell'elenco dei presenti.")
                         .arg(FormatSettings::TimeToStr(m_rollCall.started().time())));
    else if (resumed->keptDay.isValid())
        MsgBox::Show(QStringLiteral("Attenzione: l'appello del giorno %1 non è stato terminato ed "
                                    "è stato conservato a parte con il nome %2.")
                         .arg(FormatSettings::DateToStr(resumed->keptDay),
                              QFileInfo(resumed->keptAside).fileName()));
    else if (!resumed->keptAside.isEmpty())
        MsgBox::Show(QStringLiteral("Attenzione: l'appello in corso non è stato letto per intero "
                                    "ed è stato conservato a parte con il nome %1.")
                         .arg(QFileInfo(resumed->keptAside).fileName()));
}

// A save that fails and is not replaced by a copy returns false before the start menu is shown and
// before Clear, so the lines stay in memory for another try.
bool TfrmVisite_Giornaliere::FormClose()
{
    // Nothing to write: the day file holds the list as it stands.
    if (m_register.changed() && !SaveList())
        return false;
    m_screens.ShowStartMenu(this);
    // The saved lines are let go now, not while the next showing waits.
    m_register.Clear();
    return true;
}

// True when the lines are in the day file or in a copy elsewhere; false when the operator declines
// the copy, leaves the save dialog without a name, or the copy fails too. FormClose discards the
// lines on true, so true must not be returned unless they were written.
bool TfrmVisite_Giornaliere::SaveList()
{
    QList<TodayRegister::Kept> kept;
    const Result<> saved = m_register.Save(&kept);
    // Told before the result is looked at, since a version may have been put aside whether or not
    // the save then succeeded.
    for (const TodayRegister::Kept& k : std::as_const(kept))
        TellKept(k, {});
    if (saved)
        return true;
    MsgBox::Show(SaveFailedText);
    // A medium that cannot be written must not hold the operator here.
    if (!MsgBox::Confirm(QStringLiteral("Il registro non può essere salvato nella cartella del "
                                        "programma. Salvarne una copia in un'altra cartella?")))
        return false;
    const QString copy = SaveDialog::Exec(
        this, QFileInfo(Text::Trim(ui->lblFile->text())).fileName(), SaveDialog::Kind::Register);
    if (copy.isEmpty())
        return false;
    // The copy is written straight from the lines; m_register is only read here, and the true
    // below is what lets FormClose go on.
    if (!DayFile::Write(copy, m_register.lines())) {
        MsgBox::Show(SaveFailedText);
        return false;
    }
    return true;
}

// The day enters only the text for Unread. SaveList passes it empty and so counts on the other
// reason, whose text names just the file.
void TfrmVisite_Giornaliere::TellKept(const TodayRegister::Kept& kept, const QString& day)
{
    const QString name = QFileInfo(kept.path).fileName();
    if (kept.why == TodayRegister::Kept::Unread)
        MsgBox::Show(QStringLiteral("Attenzione: il registro del giorno %1 non è stato letto per "
                                    "intero ed è stato conservato a parte con il nome %2.")
                         .arg(day, name));
    else
        MsgBox::Show(QStringLiteral("Attenzione: il registro del giorno è stato modificato da un "
                                    "altro programma mentre era aperto; quella versione è stata "
                                    "conservata con il nome %1.")
                         .arg(name));
}

// Every change reaches the recovery file before the operator goes on; one
// that cannot is told before the list shows it.
void TfrmVisite_Giornaliere::RecoveryFailed()
{
    // One warning per run of failures: three failing changes in a row give one message, and a
    // further failure is told again only after a change has been recorded in between.
    if (m_recoveryWarned)
        return;
    // Set before the message opens: the box runs its own event loop, and another failure arriving
    // meanwhile would otherwise open a second one.
    m_recoveryWarned = true;
    MsgBox::Show(
        QStringLiteral("Attenzione: impossibile aggiornare la copia di sicurezza del "
                       "registro. Se il programma si interrompe prima della chiusura di "
                       "questa schermata, le voci inserite da ora in poi andranno perse."));
}

// Only success acts here, by letting RecoveryFailed warn again. A failure needs nothing, as the
// register's unrecorded signal brings it to the operator.
void TfrmVisite_Giornaliere::RecoveryWritten(const Result<>& written)
{
    if (written)
        m_recoveryWarned = false;
}

void TfrmVisite_Giornaliere::cmdAggiungiClick()
{
    RegisterEntry(nullptr);
}

// The answer follows the dialog's result alone: an accepted entry counts as registered even when
// its recovery record failed.
bool TfrmVisite_Giornaliere::RegisterEntry(const ExpectedVisitors::Visitor* expected)
{
    // Called from the expected visitors' window, this has to open over that modal dialog, so the
    // active modal widget becomes the owner; from the Aggiungi button there is normally none and
    // this screen is the owner.
    return Navigation::OpenDialog<TfrmAggiungi_Voce>(
               QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                 : static_cast<QWidget*>(this),
               [&](TfrmAggiungi_Voce& entry) {
                   entry.OfferExpected(&m_expected);
                   if (expected)
                       entry.Prefill(*expected);
               },
               [this](const TfrmAggiungi_Voce& entry) {
                   RecoveryWritten(m_register.Add(VisitLine::Compose(entry.Visit())));
                   ListLineLook::ShowWide(ui->lstRecords);
               }) == QDialog::Accepted;
}

// Entered together, at this minute, each without a pass yet.
void TfrmVisite_Giornaliere::RegisterEntries(const QList<ExpectedVisitors::Visitor>& visitors)
{
    // Read before the loop, so a group added across a change of minute still shares one time.
    const QString now = FormatSettings::TimeToStr(Clock::time());
    // Each line reports its own result, so failure, success, failure within one group gives two
    // warnings.
    for (const ExpectedVisitors::Visitor& visitor : visitors)
        RecoveryWritten(
            m_register.Add(VisitLine::Compose({now, visitor.name, {}, {}, visitor.note})));
    ListLineLook::ShowWide(ui->lstRecords);
}

void TfrmVisite_Giornaliere::cmdModificaClick()
{
    TListBox* list = ui->lstRecords;
    if (list->count() == 0) {
        MsgBox::Warning(EmptyListText);
        return;
    }
    if (list->itemIndex() < 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: per registrare l'uscita bisogna prima "
                                       "selezionare il visitatore dall'elenco."));
        return;
    }
    // Row and text are taken before the dialog opens, so the log and the comparison below work on
    // the very line that filled its fields.
    const int selected = list->itemIndex();
    const QString before = list->item(selected);
    Navigation::OpenDialog<TfrmModifica_Voce>(
        this,
        [&](TfrmModifica_Voce& exit) {
            exit.Fill(FormatSettings::DateToStr(Clock::today()), VisitLine::Split(before));
        },
        [&](const TfrmModifica_Voce& exit) {
            // The visit comes back as fields and is composed into a whole new line, which replaces
            // the old one rather than being patched into it.
            const QString after = VisitLine::Compose(exit.Visit());
            // The log's line is on the disk before the change.
            const bool entryChanged = ChangeLog::EntryDataDiffers(before, after);
            // False both when there was nothing to log and when the log could not be written,
            // which is why entryChanged is tested again below.
            const bool logged =
                entryChanged && ChangeLogWriter::Write(ChangeLog::Kind::EntryChanged,
                                                       Clock::today(), before, after);
            // With the log written and SetLine failing, Made is not called. With the log failed,
            // Made(false) is called whatever SetLine returns. With the entry data unchanged, the
            // log is left out altogether.
            const Result<> changed = m_register.SetLine(selected, after);
            RecoveryWritten(changed);
            // Made only in the list when its record failed: it is on the disk
            // once the list is saved, and its completion is not logged.
            if (entryChanged && (changed || !logged))
                ChangeLogWriter::Made(logged);
            // Cleared so that the next exit, deletion or badge needs a fresh choice.
            list->setItemIndex(-1);
        });
}

void TfrmVisite_Giornaliere::cmdEliminaClick()
{
    TListBox* list = ui->lstRecords;
    if (list->count() == 0) {
        MsgBox::Warning(EmptyListText);
        return;
    }
    if (list->itemIndex() < 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: selezionare dall'elenco la voce che si vuole "
                                       "eliminare prima di premere il pulsante Elimina voce."));
        return;
    }
    if (!MsgBox::Confirm(QStringLiteral("Attenzione: i dati cancellati non potranno essere "
                                        "recuperati.\r\n\r\nSi conferma l'eliminazione della "
                                        "voce corrente?")))
        return;
    // Read again after the question, because the box lets events through and the selection may
    // have changed or gone; hence the second test for a negative index.
    const int selected = list->itemIndex();
    if (selected >= 0) {
        // Taken before Remove, after which this row no longer holds the deleted line.
        const QString line = list->item(selected);
        // Written ahead of the removal, in the same order as for a changed entry; the empty text
        // stands for the line that no longer exists afterwards.
        const bool logged =
            ChangeLogWriter::Write(ChangeLog::Kind::LineDeleted, Clock::today(), line, {});
        const Result<> removed = m_register.Remove(selected);
        RecoveryWritten(removed);
        // Completion is reported unless the log was written and the removal then failed.
        if (removed || !logged)
            ChangeLogWriter::Made(logged);
    }
    list->setItemIndex(-1);
}

void TfrmVisite_Giornaliere::cmdStampaClick()
{
    PrintSummary();
}

// Saving is left to FormClose, so this button has no saving path of its own to keep in step.
void TfrmVisite_Giornaliere::cmdApplicaClick()
{
    close();
}

void TfrmVisite_Giornaliere::btnTrovaClick()
{
    PressFind();
}

void TfrmVisite_Giornaliere::txtTrovaKeyDown()
{
    FindFieldEnter();
}

void TfrmVisite_Giornaliere::btnGuidaClick()
{
    m_screens.ShowHelp(this, HelpTopics::Register());
}

void TfrmVisite_Giornaliere::lblPresentiClick()
{
    // The line chosen there is the one "Registra uscita" now applies to.
    Navigation::OpenDialog(std::make_unique<TfrmPresenti>(m_register, m_rollCall, this),
                           [this](const TfrmPresenti& inside) {
                               // Has to come before cmdModificaClick, which works on the list's
                               // selected row; a negative row would end there in a warning instead
                               // of the exit window.
                               ui->lstRecords->setItemIndex(inside.ChosenRow());
                               ui->lstRecords->setFocus();
                               if (inside.ExitChosen())
                                   cmdModificaClick();
                           });
}

void TfrmVisite_Giornaliere::lblAttesiClick()
{
    Navigation::OpenDialog<TfrmAttesi>(this, [this](TfrmAttesi& expected) {
        // The window gets the list itself and two callbacks, one for a single visitor and one for
        // a group. The first returns whether the entry was accepted, so the window can tell a
        // cancelled entry from a registered one.
        expected.Use(
            &m_expected,
            [this](const ExpectedVisitors::Visitor& visitor) { return RegisterEntry(&visitor); },
            [this](const QList<ExpectedVisitors::Visitor>& visitors) {
                RegisterEntries(visitors);
            });
    });
}

void TfrmVisite_Giornaliere::StampaBadgeClick()
{
    const int selected = ui->lstRecords->itemIndex();
    // Covers the empty list too, where no row can be selected.
    if (selected < 0) {
        MsgBox::Warning(
            QStringLiteral("Attenzione: selezionare il visitatore di cui stampare il badge."));
        return;
    }
    const VisitFields visit = VisitLine::Split(ui->lstRecords->item(selected));
    // Read at each print, so a changed setting counts from the next badge on. A failed read does
    // not stop the badge: it is printed with an empty sede.
    const Result<Settings::Values> settings = Settings::Read(PasswordStore::Path());
    MsgBox::ShowFailure(BadgeReport::Print(
        {visit.visitor, visit.pass, Clock::today(), settings ? settings->sede : QString()}, this));
}
