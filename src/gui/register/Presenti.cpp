/*
 * Shows the open visit lines in one of two views: a list from which a visitor is picked, or, while
 * m_call is running, a table with a tick for each person. Fill decides between them and renews
 * m_lines, which printing uses; for the list it also renews m_rows, which leads from a shown line
 * back to its row in the register. Ticks go to the roll call, and ending the call keeps and prints
 * its outcome before the list returns. A pick closes the window as accepted with m_chosenRow set.
 */
#include "gui/register/Presenti.h"
#include "ui_Presenti.h"

#include "core/access/PasswordStore.h"
#include "core/desk/RollCall.h"
#include "core/io/Clock.h"
#include "core/privacy/Settings.h"
#include "core/register/TodayRegister.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"
#include "report/AppelloReport.h"
#include "report/PresentiReport.h"
#include "widgets/CountLabel.h"
#include "widgets/ListLineLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/TListBox.h"
#include "widgets/TText.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <memory>

namespace {

// The columns of the list as the printed list has them, each as wide as its
// longest text and its heading, two blanks apart; the note takes the rest.
constexpr qsizetype Gap = 2;
// A name never takes more than this, so that the note stays in sight.
constexpr qsizetype NameWidth = 30;

QString cell(const QString& text, qsizetype width)
{
    if (text.size() > width)
        return text.left(width - 1) + QChar(0x2026);
    // The gap is part of the padding, so a text that fills its column still stands clear of the
    // next: "Ingresso", 8 characters in a column of 8, comes out as 10.
    return text.leftJustified(width + Gap, QLatin1Char(' '));
}

// The three lists run in parallel: the same index means the same visit in each. Where the name is
// not cut, tips and spoken hold an empty string rather than nothing, which keeps the indexes
// together.
struct Rows
{
    QString heading;
    QStringList rows;
    // A name cut in its column whole, and the row as a screen reader reads
    // it, for the rows whose name is cut.
    QStringList tips;
    QStringList spoken;
};

// The heading and the rows of the open visit lines in columns.
Rows columns(const QStringList& lines)
{
    QList<VisitFields> visits;
    qsizetype name = QStringLiteral("Visitatore").size();
    qsizetype pass = QStringLiteral("Pass n.").size();
    for (const QString& line : lines) {
        visits.append(VisitLine::Split(line));
        // The width starts at the heading's 10 characters and stops at NameWidth. Names of 4 and 7
        // leave it at 10; names of 12 and 45 make it 30, and the longer one is cut.
        name = std::max(name, std::min(visits.last().visitor.size(), NameWidth));
        // No upper limit here, so a pass is never cut, however long.
        pass = std::max(pass, visits.last().pass.size());
    }
    const qsizetype entry = QStringLiteral("Ingresso").size();
    const auto row = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
        return cell(a, entry) + cell(b, name) + cell(c, pass) + d;
    };
    Rows rows;
    rows.heading = row(QStringLiteral("Ingresso"), QStringLiteral("Visitatore"),
                       QStringLiteral("Pass n."), QStringLiteral("Note"));
    for (const VisitFields& visit : std::as_const(visits)) {
        rows.rows.append(row(visit.entryTime, visit.visitor, visit.pass, visit.note));
        // Tested against the final width, after all lines have been measured. Since shorter names
        // widen the column, only those longer than NameWidth are cut.
        const bool cut = visit.visitor.size() > name;
        rows.tips.append(cut ? visit.visitor : QString());
        // Built from the whole values, without padding or ellipsis. The note joins only when there
        // is one, so the spoken row does not end in a comma.
        QStringList cells{visit.entryTime, visit.visitor, visit.pass};
        if (!visit.note.isEmpty())
            cells.append(visit.note);
        rows.spoken.append(cut ? cells.join(QStringLiteral(", ")) : QString());
    }
    return rows;
}

} // namespace

TfrmPresenti::TfrmPresenti(const TodayRegister& lines, RollCall& call, QWidget* parent)
    : TDialog(parent), ui(std::make_unique<Ui::TfrmPresenti>()), m_register(lines), m_call(call)
{
    ui->setupUi(this);
    setFixedLook(QSize(960, 461));
    setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));

    ui->lblIntestazione->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    Look::setTextColor(ui->lblIntestazione, Look::argb(0xFFFFFFFF));
    ui->lblNessuno->setFont(Look::font(QStringLiteral("Verdana"), 12));
    for (QPushButton* button : {ui->btnUscita, ui->btnAppello, ui->btnStampa, ui->btnChiudi}) {
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));
        // A QDialog could otherwise press one of these buttons when Enter is pressed in another
        // widget, such as the table.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ui->lstPresenti->setAccessibleName(QStringLiteral("Visitatori presenti"));
    ListLineLook::Apply(ui->lstPresenti);
    ui->lstPresenti->setShowScrollBars(true);
    QFont heading = ui->lstPresenti->font();
    heading.setBold(true);
    ui->lblColonne->setFont(heading);
    ui->lblColonne->setIndent(4);
    ui->lstPresenti->installEventFilter(this);

    QTableWidget* table = ui->tblAppello;
    table->setAccessibleName(QStringLiteral("Appello dei visitatori presenti"));
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Presente al punto di raccolta"),
                                      QStringLiteral("Ingresso"), QStringLiteral("Visitatore"),
                                      QStringLiteral("Pass n."), QStringLiteral("Note")});
    table->horizontalHeader()->setFont(heading);
    table->horizontalHeader()->setHighlightSections(false);
    // The tick's long caption on two lines, so that the note keeps its room.
    table->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    table->horizontalHeader()->setMinimumHeight(2 * QFontMetrics(heading).lineSpacing() + 8);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setFont(ui->lstPresenti->font());
    // No cell text can be edited, yet the tick still answers: a check box is toggled by the item
    // delegate without opening an editor.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    // Tab leaves the table for the commands; the arrows move in it.
    table->setTabKeyNavigation(false);
    for (const auto& [column, width] : {std::pair{0, 160}, {1, 90}, {2, 220}, {3, 100}})
        table->setColumnWidth(column, width);
    connect(table, &QTableWidget::cellChanged, this, &TfrmPresenti::tblAppelloItemChanged);
    // A double click anywhere on the row ticks it, or takes the tick back.
    connect(table, &QTableWidget::cellDoubleClicked, this, [table](int row) {
        // Setting the state emits cellChanged, so a double click reaches the roll call by the same
        // way as a click on the box, through tblAppelloItemChanged.
        QTableWidgetItem* tick = table->item(row, 0);
        tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // A roll call under way follows every entry and exit at the desk.
    connect(&m_register, &TodayRegister::lineTexts, this, [this] {
        if (m_call.running())
            FillRollCall();
    });

    connect(ui->btnUscita, &QPushButton::clicked, this, &TfrmPresenti::btnUscitaClick);
    connect(ui->btnAppello, &QPushButton::clicked, this, &TfrmPresenti::btnAppelloClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmPresenti::btnStampaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmPresenti::btnChiudiClick);
    connect(ui->lstPresenti, &QAbstractItemView::doubleClicked, this,
            &TfrmPresenti::lstPresentiDblClick);
}

TfrmPresenti::~TfrmPresenti() = default;

void TfrmPresenti::FormShow()
{
    Fill();
}

void TfrmPresenti::Fill()
{
    // The roll call outlives the window, so one started earlier may still be running when the
    // window opens; it is taken up again and the list is left alone.
    if (m_call.running()) {
        FillRollCall();
        return;
    }
    ui->tblAppello->hide();
    ui->btnAppello->setText(QStringLiteral("&Appello"));
    const QDateTime now = Clock::now();
    const QStringList& all = m_register.lines();
    // m_rows and m_lines are renewed together, and the same index means the same visitor. With
    // rows 1 and 4 open, m_rows is {1, 4}, and picking the second shown line gives row 4 of the
    // register.
    m_rows = m_register.openRows();
    m_lines.clear();
    for (qsizetype row : std::as_const(m_rows))
        m_lines.append(all[row]);

    ui->lblIntestazione->setText(
        QStringLiteral("Visitatori presenti alle %1 del %2: %3")
            .arg(FormatSettings::TimeToStr(now.time()), FormatSettings::DateToStr(now.date()))
            .arg(m_lines.size()));
    Rows rows = columns(m_lines);
    ui->lblColonne->setText(rows.heading);
    ui->lstPresenti->setItems(rows.rows, rows.tips, rows.spoken);
    const bool anyone = !m_lines.isEmpty();
    ui->lstPresenti->setVisible(anyone);
    ui->lblColonne->setVisible(anyone);
    ui->lblNessuno->setVisible(!anyone);
    ui->btnStampa->setEnabled(anyone);
    ui->btnUscita->setEnabled(anyone);
    // FillRollCall hides this button, so it has to be shown again after a call; enabling it alone
    // would not bring it back.
    ui->btnUscita->show();
    // With the first line selected and focused, Enter picks a visitor at once. With nobody inside
    // the list is hidden, so the focus goes to the button that closes the window.
    if (anyone) {
        ui->lstPresenti->setItemIndex(0);
        ui->lstPresenti->setFocus();
    } else {
        ui->btnChiudi->setFocus();
    }
}

void TfrmPresenti::FillRollCall()
{
    QTableWidget* table = ui->tblAppello;
    // Read before the table is refilled, so that the user's place can be restored at the end.
    const int selected = table->currentRow();
    // Filling the cells would emit cellChanged, and tblAppelloItemChanged would write every tick
    // back to the call as if the user had just set it.
    const QSignalBlocker quiet(table);
    const QList<RollCall::Person>& people = m_call.people();
    // What "Stampa elenco" prints meanwhile: those still looked for.
    m_lines.clear();
    for (const RollCall::Person& person : people)
        if (!person.found)
            m_lines.append(person.line);
    table->setRowCount(int(people.size()));
    // The table keeps the order of people: a row number is also the index that
    // tblAppelloItemChanged hands to SetFound. Sorting the table on its own would tick the wrong
    // person.
    for (int row = 0; row < people.size(); ++row) {
        const VisitFields visit = VisitLine::Split(people[row].line);
        auto* found = new QTableWidgetItem;
        found->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        found->setCheckState(people[row].found ? Qt::Checked : Qt::Unchecked);
        found->setToolTip(QStringLiteral("Presente al punto di raccolta"));
        // The table owns its items and deletes the one replaced, so a refill needs no cleaning up
        // first.
        table->setItem(row, 0, found);
        const QString cells[] = {visit.entryTime, visit.visitor, visit.pass, visit.note};
        // Column 0 is the tick, so the texts are shifted by one: column 2 shows cells[1], the
        // visitor.
        for (int column = 1; column <= 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column - 1]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // A name or a note cut at the column's edge is whole here.
            if (column == 2 || column == 4)
                item->setToolTip(cells[column - 1]);
            table->setItem(row, column, item);
        }
    }
    ui->lblIntestazione->setText(m_call.Heading());
    ui->lstPresenti->hide();
    ui->lblColonne->hide();
    ui->lblNessuno->hide();
    table->show();
    ui->btnAppello->setText(QStringLiteral("&Termina appello"));
    // The register's exit waits until the call ends.
    ui->btnUscita->hide();
    // Row 6 with only 4 rows left becomes row 3, and the -1 of a table without a current cell
    // becomes 0. The test matters because std::clamp needs a lower bound not above the upper one,
    // which an empty table would give.
    if (table->rowCount() > 0)
        table->setCurrentCell(std::clamp(selected, 0, table->rowCount() - 1), 0);
}

void TfrmPresenti::tblAppelloItemChanged(int row, int column)
{
    // Only column 0 holds a tick, and outside a call there is nobody to mark.
    if (column != 0 || !m_call.running())
        return;
    m_call.SetFound(row, ui->tblAppello->item(row, 0)->checkState() == Qt::Checked);
    ui->lblIntestazione->setText(m_call.Heading());
    TellUnsaved(m_call);
}

// One button both starts and ends the call, depending on whether one is running. Starting asks for
// the kind and takes the lines open at that moment; ending asks for confirmation, then keeps and
// prints the outcome.
void TfrmPresenti::btnAppelloClick()
{
    if (!m_call.running()) {
        // Compared with the position of the answer chosen, so the order must stay that of
        // KindAnswers: 0 drill, 1 emergency, 2 none.
        enum { Drill, Emergency, Cancel };
        const int kind = MsgBox::Choose(KindQuestion(), KindAnswers());
        // Any other result, not just Cancel, starts nothing.
        if (kind != Drill && kind != Emergency)
            return;
        QStringList inside;
        for (qsizetype row : m_register.openRows())
            inside.append(m_register.lines()[row]);
        m_call.Start(inside, Clock::now(), kind == Drill);
        FillRollCall();
        ui->tblAppello->setFocus();
        TellUnsaved(m_call);
        return;
    }
    if (!MsgBox::Confirm(QStringLiteral("Terminare l'appello? I visitatori non spuntati restano "
                                        "segnati come non trovati."),
                         MsgBox::Default::No))
        return;
    // Settings that cannot be read do not hold up the end of the call: it goes on with an empty
    // sede.
    const Result<Settings::Values> settings = Settings::Read(PasswordStore::Path());
    const RollCall::Outcome outcome =
        m_call.End(Clock::now(), settings ? settings->sede : QString());
    // A failed save is reported but does not return, so the outcome is still printed.
    const Result<QString> kept = RollCall::Keep(outcome);
    if (!kept)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile salvare l'esito dell'appello nel "
                                    "file %1.")
                         .arg(RollCall::FileName(outcome.started)));
    MsgBox::ShowFailure(AppelloReport::Print(outcome, this));
    // The call is over, so this goes back to the list, read afresh from the register.
    Fill();
}

QString TfrmPresenti::KindQuestion()
{
    return QStringLiteral("Appello dei visitatori presenti: si tratta di un'esercitazione o di "
                          "un'emergenza?");
}

QStringList TfrmPresenti::KindAnswers()
{
    return {QStringLiteral("Esercitazione"), QStringLiteral("Emergenza"),
            QStringLiteral("Annulla")};
}

void TfrmPresenti::TellUnsaved(RollCall& call)
{
    if (call.TakeNewFailure())
        MsgBox::Show(QStringLiteral("Attenzione: impossibile salvare l'appello in corso nel file "
                                    "%1: se il programma si chiude, le spunte andranno perse.")
                         .arg(QFileInfo(RollCall::Path()).fileName()));
}

void TfrmPresenti::btnStampaClick()
{
    // What is printed depends on the view: every open line from the last fill of the list, or,
    // during a call, only the people not yet found. The time is that of printing, not that of the
    // heading.
    MsgBox::ShowFailure(PresentiReport::Print(m_lines, Clock::now(), this));
}

void TfrmPresenti::btnChiudiClick()
{
    // ChosenRow stays -1 this way, since only a pick sets it.
    reject();
}

void TfrmPresenti::btnUscitaClick()
{
    if (ui->lstPresenti->itemIndex() < 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: per registrare l'uscita bisogna prima "
                                       "selezionare il visitatore dall'elenco."));
        return;
    }
    // Set before the pick, because that closes the window; afterwards ExitChosen tells this button
    // from a double click or Enter.
    m_exitChosen = true;
    lstPresentiDblClick();
}

// The chosen visitor's line is the one today's register selects.
void TfrmPresenti::lstPresentiDblClick()
{
    const int chosen = ui->lstPresenti->itemIndex();
    if (chosen < 0)
        return;
    // The shown index is turned into the register's row, which is what the caller gets.
    m_chosenRow = int(m_rows[chosen]);
    accept();
}

// Enter on the list works as a double click. The key is consumed even when no line is selected, in
// which case nothing happens.
bool TfrmPresenti::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lstPresenti && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstPresentiDblClick();
            return true;
        }
    }
    return TDialog::eventFilter(watched, event);
}

void TfrmPresenti::ShowCount(TText* label, const QLabel* title, const TodayRegister& lines)
{
    const auto text = CountLabel::Attach(label, title);
    // The text setter is copied into the lambda, but the register is held by reference, so it must
    // live as long as these connections.
    const auto show = [text, &lines] {
        text(QStringLiteral("Presenti: %1").arg(lines.openCount()));
    };
    // The label is the context object: when it is destroyed Qt drops the connections, and show is
    // not called for a label that is gone.
    for (auto change :
         {&TodayRegister::lineAdded, &TodayRegister::lineChanged, &TodayRegister::lineRemoved})
        QObject::connect(&lines, change, label, show);
    QObject::connect(&lines, &TodayRegister::reset, label, show);
    // Gives the label its first count without waiting for a change.
    show();
}
