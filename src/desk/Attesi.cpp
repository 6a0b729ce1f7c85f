/*
 * Shows the expected visitors still waiting and lets the desk check one in, import a list or
 * remove an entry. The list object owns the data; the dialog keeps only m_rows, which maps each
 * line on screen to a position in visitors(). Fill rebuilds both together, on showing and whenever
 * the list signals a change, and Selected goes back from the chosen line to that position for the
 * button handlers. Use has to come before FormShow, because Fill reads the list without testing
 * the pointer.
 */
#include "Attesi.h"
#include "ui_Attesi.h"

#include "desk/ExpectedList.h"
#include "platform/CountLabel.h"
#include "platform/Look.h"
#include "platform/MsgBox.h"
#include "platform/OpenDialog.h"
#include "platform/TListBox.h"
#include "platform/TText.h"
#include "register/ListLineLook.h"

#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr qsizetype Gap = 2;
// A name never takes more than this, so that the note stays in sight.
constexpr qsizetype NameWidth = 30;

// Pads or cuts a name to one column, so that the notes start at the same character. With width 30
// the cell has 32 characters either way: a name of 35 keeps 29 and gains an ellipsis and the
// two-space gap.
QString nameCell(const QString& name, qsizetype width)
{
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
    // No button takes Enter as the dialog's default; in the list, eventFilter gives that key its
    // meaning.
    for (QPushButton* button : {ui->btnRegistra, ui->btnImporta, ui->btnRimuovi, ui->btnChiudi}) {
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ui->lstAttesi->setAccessibleName(QStringLiteral("Visitatori attesi"));
    ListLineLook::Apply(ui->lstAttesi);
    ui->lstAttesi->setShowScrollBars(true);
    // Copied after ListLineLook has been applied, so that the heading starts from the font the
    // rows use.
    QFont heading = ui->lstAttesi->font();
    heading.setBold(true);
    ui->lblColonne->setFont(heading);
    ui->lblColonne->setIndent(4);
    ui->lstAttesi->installEventFilter(this);

    connect(ui->btnRegistra, &QPushButton::clicked, this, &TfrmAttesi::btnRegistraClick);
    connect(ui->btnImporta, &QPushButton::clicked, this, &TfrmAttesi::btnImportaClick);
    connect(ui->btnRimuovi, &QPushButton::clicked, this, &TfrmAttesi::btnRimuoviClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmAttesi::btnChiudiClick);
    connect(ui->lstAttesi, &QAbstractItemView::doubleClicked, this, &TfrmAttesi::btnRegistraClick);
}

TfrmAttesi::~TfrmAttesi() = default;

// Keeps the pointer without taking ownership: the list must outlive the dialog's use of it.
void TfrmAttesi::Use(ExpectedList* list, CheckIn checkIn)
{
    m_list = list;
    m_checkIn = std::move(checkIn);
    connect(m_list, &ExpectedList::changed, this, &TfrmAttesi::Fill);
}

void TfrmAttesi::FormShow()
{
    // Filled first, because the choice of focus below depends on the row count.
    Fill();
    if (ui->lstAttesi->count() > 0) {
        ui->lstAttesi->setItemIndex(0);
        ui->lstAttesi->setFocus();
    } else {
        ui->btnImporta->setFocus();
    }
}

// m_rows and the items are built in the same order and must stay so: line i on screen is
// visitors[m_rows[i]].
void TfrmAttesi::Fill()
{
    const int selected = ui->lstAttesi->itemIndex();
    m_rows = m_list->Waiting();
    const QList<ExpectedVisitors::Visitor>& visitors = m_list->visitors();
    // Starts at the heading's own 10 characters, so short names cannot make the column narrower
    // than its title. Names of 8, 14 and 41 characters give a width of 30.
    qsizetype width = QStringLiteral("Visitatore").size();
    for (qsizetype row : std::as_const(m_rows))
        width = std::max(width, std::min(visitors[row].name.size(), NameWidth));
    QStringList items;
    items.reserve(m_rows.size());
    for (qsizetype row : std::as_const(m_rows))
        items.append(nameCell(visitors[row].name, width) + visitors[row].note);
    ui->lblColonne->setText(nameCell(QStringLiteral("Visitatore"), width) + QStringLiteral("Note"));
    ui->lstAttesi->setItems(items);
    ui->lblIntestazione->setText(QStringLiteral("Visitatori attesi oggi: %1").arg(m_rows.size()));
    const bool anyone = !m_rows.isEmpty();
    ui->lstAttesi->setVisible(anyone);
    ui->lblColonne->setVisible(anyone);
    ui->lblNessuno->setVisible(!anyone);
    // The row below the one that went takes its place.
    if (selected >= 0 && anyone)
        ui->lstAttesi->setItemIndex(std::min(selected, int(m_rows.size()) - 1));
}

// Returns a position in visitors(), not a line number, or -1 once the operator has been warned;
// callers just stop on -1.
qsizetype TfrmAttesi::Selected()
{
    if (m_rows.isEmpty()) {
        MsgBox::Warning(QStringLiteral("Attenzione: l'elenco non contiene nessuna voce."));
        return -1;
    }
    const int row = ui->lstAttesi->itemIndex();
    if (row < 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: selezionare il visitatore dall'elenco."));
        return -1;
    }
    return m_rows[row];
}

void TfrmAttesi::btnRegistraClick()
{
    const qsizetype index = Selected();
    if (index < 0)
        return;
    // The callback given to Use does the check-in; nothing here takes the visitor off the list.
    m_checkIn(m_list->visitors()[index]);
    ui->lstAttesi->setFocus();
}

void TfrmAttesi::btnImportaClick()
{
    const QString path =
        OpenDialog::Exec(this, QStringLiteral(" Accolix - Importa elenco dei visitatori attesi"),
                         QStringLiteral("Elenchi (*.csv *.txt);;Tutti i file (*)"));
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
    // Fill restores a selection only if there was one, so a list that was empty before the import
    // gets its first line selected here.
    if (ui->lstAttesi->count() > 0 && ui->lstAttesi->itemIndex() < 0)
        ui->lstAttesi->setItemIndex(0);
}

void TfrmAttesi::btnRimuoviClick()
{
    const qsizetype index = Selected();
    if (index < 0)
        return;
    if (!m_list->Remove(index))
        MsgBox::Show(QStringLiteral("Impossibile salvare l'elenco dei visitatori attesi."));
}

void TfrmAttesi::btnChiudiClick()
{
    reject();
}

bool TfrmAttesi::eventFilter(QObject* watched, QEvent* event)
{
    // Return and the keypad's Enter do what a double click does. Answering true ends the event
    // here, so neither the list nor the dialog acts on the key as well.
    if (watched == ui->lstAttesi && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnRegistraClick();
            return true;
        }
    }
    return TDialog::eventFilter(watched, event);
}

// Needs no open dialog: it ties a label elsewhere to the number still waiting.
void TfrmAttesi::ShowCount(TText* label, const QLabel* title, const ExpectedList& list)
{
    const auto text = CountLabel::Attach(label, title);
    const auto show = [text, &list] {
        text(QStringLiteral("Attesi: %1").arg(list.WaitingCount()));
    };
    // With label as the context object, the connection ends when the label is destroyed. The
    // lambda holds the list by reference, and the connection also ends with the list, its sender.
    QObject::connect(&list, &ExpectedList::changed, label, show);
    // The signal reports later changes only, so the first count is written by hand.
    show();
}
