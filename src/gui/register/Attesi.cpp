/*
 * Lists the visitors still expected today, with a search, and lets the desk check them in, print
 * badges, import a list or remove an entry. Use must supply the list and the check-in callbacks
 * before the window is shown. Fill rebuilds the display whenever the list or the search changes,
 * and m_rows ties each displayed line to its visitor. The actions translate the selected lines
 * through m_rows before they touch the list. ShowCount stands apart and keeps a label elsewhere up
 * to date with the number waiting.
 */
#include "gui/register/Attesi.h"
#include "ui_Attesi.h"

#include "core/access/PasswordStore.h"
#include "core/desk/ExpectedList.h"
#include "core/io/Clock.h"
#include "core/privacy/Settings.h"
#include "report/BadgeReport.h"
#include "widgets/CountLabel.h"
#include "widgets/ListLineLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/OpenDialog.h"
#include "widgets/TListBox.h"
#include "widgets/TText.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

// Spaces between the name column and the notes.
constexpr qsizetype Gap = 2;
// A name never takes more than this, so that the note stays in sight.
constexpr qsizetype NameWidth = 30;

QString nameCell(const QString& name, qsizetype width)
{
    // Both branches return width + Gap characters, which keeps the notes aligned. With a width of
    // 10, a name of 12 becomes 9 characters, the ellipsis and 2 spaces, and a name of 6 is padded
    // with 6 spaces: 12 either way.
    if (name.size() > width)
        return name.left(width - 1) + QChar(0x2026) + QString(Gap, QLatin1Char(' '));
    return name.leftJustified(width + Gap, QLatin1Char(' '));
}

} // namespace

TfrmAttesi::TfrmAttesi(QWidget* owner) : TDialog(owner), ui(std::make_unique<Ui::TfrmAttesi>())
{
    ui->setupUi(this);
    setFixedLook(QSize(760, 461));
    setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));

    ui->lblIntestazione->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    Look::setTextColor(ui->lblIntestazione, Look::argb(0xFFFFFFFF));
    ui->lblNessuno->setFont(Look::font(QStringLiteral("Verdana"), 12));
    for (QPushButton* button :
         {ui->btnRegistra, ui->btnBadge, ui->btnImporta, ui->btnRimuovi, ui->btnChiudi}) {
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));
        // With no default button, Enter does not press one by itself; eventFilter gives the key
        // its meaning in the list.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ui->lstAttesi->setAccessibleName(QStringLiteral("Visitatori attesi"));
    ui->lstAttesi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui->titCerca->setFont(Look::font(QStringLiteral("Verdana"), 12));
    ui->txtCerca->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    ui->txtCerca->setAccessibleName(QStringLiteral("Cerca"));
    ui->txtCerca->installEventFilter(this);
    connect(ui->txtCerca, &QLineEdit::textChanged, this, &TfrmAttesi::txtCercaChange);
    ListLineLook::Apply(ui->lstAttesi);
    ui->lstAttesi->setShowScrollBars(true);
    // The heading copies the list's font after ListLineLook has been applied, so that its columns
    // match the lines below.
    QFont heading = ui->lstAttesi->font();
    heading.setBold(true);
    ui->lblColonne->setFont(heading);
    ui->lblColonne->setIndent(4);
    ui->lstAttesi->installEventFilter(this);

    connect(ui->btnRegistra, &QPushButton::clicked, this, &TfrmAttesi::btnRegistraClick);
    connect(ui->btnBadge, &QPushButton::clicked, this, &TfrmAttesi::btnBadgeClick);
    connect(ui->btnImporta, &QPushButton::clicked, this, &TfrmAttesi::btnImportaClick);
    connect(ui->btnRimuovi, &QPushButton::clicked, this, &TfrmAttesi::btnRimuoviClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmAttesi::btnChiudiClick);
    connect(ui->lstAttesi, &QAbstractItemView::doubleClicked, this, &TfrmAttesi::btnRegistraClick);
}

TfrmAttesi::~TfrmAttesi() = default;

void TfrmAttesi::Use(ExpectedList* list, CheckIn checkIn, CheckInAll checkInAll)
{
    // Fill reads m_list without a check, so this must run before FormShow. checkInAll may be
    // empty, but checkIn is called unconditionally and must be set.
    m_list = list;
    m_checkIn = std::move(checkIn);
    m_checkInAll = std::move(checkInAll);
    connect(m_list, &ExpectedList::changed, this, &TfrmAttesi::Fill);
}

void TfrmAttesi::FormShow()
{
    // The search may already hold text, so the count tested next is that of the matching lines.
    Fill();
    if (ui->lstAttesi->count() > 0) {
        ui->lstAttesi->setItemIndex(0);
        ui->lstAttesi->setFocus();
    } else {
        ui->btnImporta->setFocus();
    }
}

void TfrmAttesi::Fill()
{
    // Read before setItems replaces the lines, so the selection can be put back at the end.
    const int selected = ui->lstAttesi->itemIndex();
    const QList<ExpectedVisitors::Visitor>& visitors = m_list->visitors();
    const QString sought = ui->txtCerca->text().trimmed();
    // Holds, for each displayed line, the visitor's index in visitors(). If 0, 2 and 5 are waiting
    // and the search matches 2 and 5, m_rows is {2, 5} and the second line means visitor 5.
    m_rows.clear();
    for (qsizetype row : m_list->Waiting())
        if (sought.isEmpty() || visitors[row].name.contains(sought, Qt::CaseInsensitive) ||
            visitors[row].note.contains(sought, Qt::CaseInsensitive))
            m_rows.append(row);
    // The column is at least as wide as its heading, 10 characters, and at most NameWidth. Names
    // of 8 and 14 characters give 14; names of 8 and 42 give 30.
    qsizetype width = QStringLiteral("Visitatore").size();
    for (qsizetype row : std::as_const(m_rows))
        width = std::max(width, std::min(visitors[row].name.size(), NameWidth));
    QStringList items;
    QStringList tips;
    QStringList spoken;
    items.reserve(m_rows.size());
    for (qsizetype row : std::as_const(m_rows)) {
        const ExpectedVisitors::Visitor& visitor = visitors[row];
        items.append(nameCell(visitor.name, width) + visitor.note);
        // A name cut in its column is whole in the tooltip and to a screen reader.
        const bool cut = visitor.name.size() > width;
        // One entry is added for every line, empty where the name fits, because the three lists
        // must stay in step.
        tips.append(cut ? visitor.name : QString());
        spoken.append(!cut ? QString()
                      : visitor.note.isEmpty()
                          ? visitor.name
                          : visitor.name + QStringLiteral(", ") + visitor.note);
    }
    ui->lblColonne->setText(nameCell(QStringLiteral("Visitatore"), width) + QStringLiteral("Note"));
    ui->lstAttesi->setItems(items, tips, spoken);
    const qsizetype waiting = m_list->WaitingCount();
    // The second number appears only when the search hides somebody: 12 waiting with 3 matches
    // gives "12 (mostrati 3)".
    ui->lblIntestazione->setText(m_rows.size() == waiting
                                     ? QStringLiteral("Visitatori attesi oggi: %1").arg(waiting)
                                     : QStringLiteral("Visitatori attesi oggi: %1 (mostrati %2)")
                                           .arg(waiting)
                                           .arg(m_rows.size()));
    // Tells a search without matches from a list with nobody waiting; the label itself is shown
    // only when there are no lines.
    ui->lblNessuno->setText(waiting > 0 ? QStringLiteral("Nessun visitatore atteso corrisponde "
                                                         "alla ricerca.")
                                        : QStringLiteral("Nessun visitatore atteso."));
    const bool anyone = !m_rows.isEmpty();
    ui->lstAttesi->setVisible(anyone);
    ui->lblColonne->setVisible(anyone);
    ui->lblNessuno->setVisible(!anyone);
    // The row below the one that went takes its place.
    if (selected >= 0 && anyone)
        ui->lstAttesi->setItemIndex(std::min(selected, int(m_rows.size()) - 1));
}

QList<qsizetype> TfrmAttesi::Selected()
{
    // An empty result means that the user has already been warned, so callers just return. The
    // values returned are indexes into visitors(), not line numbers.
    if (m_rows.isEmpty()) {
        MsgBox::Warning(QStringLiteral("Attenzione: l'elenco non contiene nessuna voce."));
        return {};
    }
    QList<qsizetype> chosen;
    for (const int row : ui->lstAttesi->itemIndexes())
        chosen.append(m_rows[row]);
    if (chosen.isEmpty())
        MsgBox::Warning(QStringLiteral("Attenzione: selezionare il visitatore dall'elenco."));
    return chosen;
}

void TfrmAttesi::btnRegistraClick()
{
    const QList<qsizetype> chosen = Selected();
    if (chosen.isEmpty())
        return;
    // A single visitor goes through m_checkIn without the question below. Without a group
    // callback, the first of several selected is handled the same way.
    if (chosen.size() == 1 || !m_checkInAll) {
        m_checkIn(m_list->visitors()[chosen.first()]);
        ui->lstAttesi->setFocus();
        return;
    }
    if (!MsgBox::Confirm(
            QStringLiteral("Registrare l'ingresso di %1 visitatori?").arg(chosen.size())))
        return;
    // The visitors are copied out first, because a change of the list during the callback would
    // make the indexes point elsewhere.
    QList<ExpectedVisitors::Visitor> visitors;
    for (const qsizetype index : chosen)
        visitors.append(m_list->visitors()[index]);
    m_checkInAll(visitors);
    ui->lstAttesi->setItemIndex(0);
    ui->lstAttesi->setFocus();
}

void TfrmAttesi::btnBadgeClick()
{
    const QList<qsizetype> waiting = m_list->Waiting();
    if (waiting.isEmpty()) {
        MsgBox::Warning(QStringLiteral("Attenzione: l'elenco non contiene nessuna voce."));
        return;
    }
    // Selected() is not used here, since having nothing selected is valid and means badges for
    // everyone.
    QList<qsizetype> chosen;
    for (const int row : ui->lstAttesi->itemIndexes())
        chosen.append(m_rows[row]);
    // The question is asked only for a true part of those waiting: 3 of 12 asks, while none or all
    // 12 goes straight to printing everyone. Lines hidden by the search still count as waiting.
    if (!chosen.isEmpty() && chosen.size() < waiting.size()) {
        // The order of the names must follow the order of the button labels passed to Choose.
        enum { Chosen, All, Cancel };
        const int which = MsgBox::Choose(
            QStringLiteral("Stampare i badge dei visitatori selezionati (%1) o di tutti i "
                           "visitatori attesi (%2)?")
                .arg(chosen.size())
                .arg(waiting.size()),
            {QStringLiteral("Selezionati"), QStringLiteral("Tutti"), QStringLiteral("Annulla")});
        if (which == Cancel)
            return;
        if (which == All)
            chosen = waiting;
    } else {
        chosen = waiting;
    }
    // Unreadable settings do not stop the printing; the badges just go out without the venue.
    const Result<Settings::Values> settings = Settings::Read(PasswordStore::Path());
    QList<BadgeReport::Content> badges;
    for (const qsizetype index : std::as_const(chosen))
        badges.append({m_list->visitors()[index].name, QString(), Clock::today(),
                       settings ? settings->sede : QString()});
    MsgBox::ShowFailure(BadgeReport::PrintAll(badges, this));
}

void TfrmAttesi::txtCercaChange()
{
    Fill();
    // Fill restores only a selection that existed before. After a search without matches there may
    // be none, so the first line is taken.
    if (ui->lstAttesi->count() > 0 && ui->lstAttesi->itemIndex() < 0)
        ui->lstAttesi->setItemIndex(0);
}

void TfrmAttesi::btnImportaClick()
{
    const QString path =
        OpenDialog::Exec(this, QStringLiteral(" Accolix - Importa elenco dei visitatori attesi"),
                         QStringLiteral("Elenchi (*.csv *.txt);;Tutti i file (*)"));
    // No file was chosen, so the list stays as it is.
    if (path.isEmpty())
        return;
    const Result<ExpectedVisitors::Imported> imported = m_list->Import(path);
    if (!imported) {
        MsgBox::Show(QStringLiteral("Impossibile importare l'elenco dei visitatori attesi dal "
                                    "file indicato."));
        return;
    }
    MsgBox::Show(QStringLiteral("Importati %1 visitatori attesi (%2 righe ignorate).")
                     .arg(imported->visitors.size())
                     .arg(imported->ignored));
    if (ui->lstAttesi->count() > 0 && ui->lstAttesi->itemIndex() < 0)
        ui->lstAttesi->setItemIndex(0);
}

void TfrmAttesi::btnRimuoviClick()
{
    const QList<qsizetype> chosen = Selected();
    if (chosen.isEmpty())
        return;
    // The list allows several lines to be selected for the other actions, so removal has to check
    // for itself that there is just one.
    if (chosen.size() > 1) {
        MsgBox::Warning(QStringLiteral("Attenzione: selezionare un solo visitatore da rimuovere."));
        return;
    }
    if (!m_list->Remove(chosen.first()))
        MsgBox::Show(QStringLiteral("Impossibile salvare l'elenco dei visitatori attesi."));
}

void TfrmAttesi::btnChiudiClick()
{
    reject();
}

bool TfrmAttesi::eventFilter(QObject* watched, QEvent* event)
{
    // Escape empties the search; with nothing sought it closes the window.
    if (watched == ui->txtCerca && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !ui->txtCerca->text().isEmpty()) {
        // Clearing the field emits textChanged, which brings all the waiting visitors back through
        // Fill.
        ui->txtCerca->clear();
        // Handled here, the key does not reach the dialog, where Escape would close the window.
        return true;
    }
    if (watched == ui->lstAttesi && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are different keys in Qt; both check in the selection, as
        // a double click does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnRegistraClick();
            return true;
        }
    }
    return TDialog::eventFilter(watched, event);
}

void TfrmAttesi::ShowCount(TText* label, const QLabel* title, const ExpectedList& list)
{
    const auto text = CountLabel::Attach(label, title);
    // The list is captured by reference, which holds because the connection ends with the list
    // that sends the signal.
    const auto show = [text, &list] {
        text(QStringLiteral("Attesi: %1").arg(list.WaitingCount()));
    };
    // With the label as context, the connection also ends when the label is destroyed.
    QObject::connect(&list, &ExpectedList::changed, label, show);
    // Shows the first count at once, without waiting for the list to change.
    show();
}
