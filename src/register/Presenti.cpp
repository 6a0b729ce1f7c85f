/*
 * Shows the visitors whose visit is still open and lets the operator print them or pick one.
 * FormShow takes a snapshot of the register: m_rows holds the register's row numbers and m_lines
 * the matching lines, in the same order as the rows on screen. A double click or Enter turns the
 * place in the list into a register row, keeps it in m_chosenRow and accepts the dialog. ShowCount
 * stands apart from this: it uses nothing of the dialog and keeps a label elsewhere in step with
 * the register.
 */
#include "Presenti.h"
#include "ui_Presenti.h"

#include "platform/Clock.h"
#include "platform/CountLabel.h"
#include "platform/FormatSettings.h"
#include "platform/Look.h"
#include "platform/TListBox.h"
#include "platform/TText.h"
#include "register/ListLineLook.h"
#include "register/TodayRegister.h"
#include "register/VisitLine.h"
#include "register/Visite_Giornaliere.h"
#include "report/PresentiReport.h"

#include <QKeyEvent>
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
    return text.leftJustified(width + Gap, QLatin1Char(' '));
}

// The heading and the rows of the open visit lines in columns.
QStringList columns(const QStringList& lines)
{
    QList<VisitFields> visits;
    qsizetype name = QStringLiteral("Visitatore").size();
    qsizetype pass = QStringLiteral("Pass n.").size();
    for (const QString& line : lines) {
        visits.append(VisitLine::Split(line));
        // Each name is capped before it is compared, so one long name cannot widen the column past
        // NameWidth: names of 14 and 41 characters give 30. The heading's 10 characters are the
        // least.
        name = std::max(name, std::min(visits.last().visitor.size(), NameWidth));
        pass = std::max(pass, visits.last().pass.size());
    }
    // The heading alone sets this width: it has 8 characters, and Split cuts an entry time at 5.
    const qsizetype entry = QStringLiteral("Ingresso").size();
    // Takes the widths by reference, so it may be called only after the loop above has settled
    // them. The note comes last and needs no padding.
    const auto row = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
        return cell(a, entry) + cell(b, name) + cell(c, pass) + d;
    };
    // The heading goes through the same lambda as the rows, which gives it the same columns. It is
    // there even with no visits, and FormShow relies on that.
    QStringList rows{row(QStringLiteral("Ingresso"), QStringLiteral("Visitatore"),
                         QStringLiteral("Pass n."), QStringLiteral("Note"))};
    for (const VisitFields& visit : std::as_const(visits))
        rows.append(row(visit.entryTime, visit.visitor, visit.pass, visit.note));
    return rows;
}

} // namespace

TfrmPresenti::TfrmPresenti(TfrmVisite_Giornaliere* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmPresenti>()), m_register(owner->Register())
{
    ui->setupUi(this);
    setFixedLook(QSize(960, 461));
    setBackgroundGradient(Look::argb(0xFF4682B4), Look::argb(0xFFFFFFFF));

    ui->lblIntestazione->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    Look::setTextColor(ui->lblIntestazione, Look::argb(0xFFFFFFFF));
    ui->lblNessuno->setFont(Look::font(QStringLiteral("Verdana"), 12));
    // Push buttons in a dialog are auto-default, so Enter could click one of them. With that
    // switched off, Enter is left to the list and its event filter.
    for (QPushButton* button : {ui->btnStampa, ui->btnChiudi}) {
        button->setFont(Look::font(QStringLiteral("Verdana"), 12));
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    ui->lstPresenti->setAccessibleName(QStringLiteral("Visitatori presenti"));
    ListLineLook::Apply(ui->lstPresenti);
    ui->lstPresenti->setShowScrollBars(true);
    // Copied after the list's look is applied, so that the heading starts from the font the list
    // ends up with.
    QFont heading = ui->lstPresenti->font();
    heading.setBold(true);
    ui->lblColonne->setFont(heading);
    ui->lblColonne->setIndent(4);
    ui->lstPresenti->installEventFilter(this);

    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmPresenti::btnStampaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmPresenti::btnChiudiClick);
    connect(ui->lstPresenti, &QAbstractItemView::doubleClicked, this,
            &TfrmPresenti::lstPresentiDblClick);
}

TfrmPresenti::~TfrmPresenti() = default;

void TfrmPresenti::FormShow()
{
    // Read once, so that the time and the date in the heading belong to the same moment even
    // around midnight.
    const QDateTime now = Clock::now();
    const QStringList& all = m_register.lines();
    // These are indexes into lines(), and both are read here together so that they match.
    m_rows = m_register.openRows();
    m_lines.clear();
    for (qsizetype row : std::as_const(m_rows))
        m_lines.append(all[row]);

    ui->lblIntestazione->setText(QStringLiteral("Visitatori presenti alle %1 del %2: %3")
                                     .arg(now.time().toString(QStringLiteral("HH:mm")),
                                          FormatSettings::DateToStr(now.date()))
                                     .arg(m_lines.size()));
    // The first row is the heading and goes into the label above the list; what remains lines up
    // index for index with m_rows.
    QStringList rows = columns(m_lines);
    ui->lblColonne->setText(rows.takeFirst());
    ui->lstPresenti->setItems(rows);
    // With nobody inside, the message replaces the list and its heading, and there is nothing to
    // print. The focus then goes to the close button, as a hidden list cannot take it.
    const bool anyone = !m_lines.isEmpty();
    ui->lstPresenti->setVisible(anyone);
    ui->lblColonne->setVisible(anyone);
    ui->lblNessuno->setVisible(!anyone);
    ui->btnStampa->setEnabled(anyone);
    if (anyone) {
        ui->lstPresenti->setItemIndex(0);
        ui->lstPresenti->setFocus();
    } else {
        ui->btnChiudi->setFocus();
    }
}

void TfrmPresenti::btnStampaClick()
{
    PresentiReport::Print(m_lines, Clock::now(), this);
}

void TfrmPresenti::btnChiudiClick()
{
    reject();
}

// The chosen visitor's line is the one today's register selects.
void TfrmPresenti::lstPresentiDblClick()
{
    const int chosen = ui->lstPresenti->itemIndex();
    if (chosen < 0)
        return;
    // The place in the list is not the place in the register: with open rows 2, 5 and 9, the
    // second one chosen gives 5.
    m_chosenRow = int(m_rows[chosen]);
    accept();
}

bool TfrmPresenti::eventFilter(QObject* watched, QEvent* event)
{
    // Covers both the main Enter key and the one on the number pad. Returning true ends the event
    // here, so neither the list nor the dialog acts on the same key press.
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
    // The label's setter is captured by value because the lambda outlives this call; the register
    // is captured by reference. Since the label is the context of each connection and the register
    // its sender, the connections end when either of them is destroyed.
    const auto show = [text, &lines] {
        text(QStringLiteral("Presenti: %1").arg(lines.openCount()));
    };
    for (auto change :
         {&TodayRegister::lineAdded, &TodayRegister::lineChanged, &TodayRegister::lineRemoved})
        QObject::connect(&lines, change, label, show);
    QObject::connect(&lines, &TodayRegister::reset, label, show);
    // No signal has come yet, so the first count has to be shown by hand.
    show();
}
