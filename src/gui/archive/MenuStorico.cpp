/*
 * Lets the user choose a day, month and year and opens that day's archive. The event filter
 * restricts what the fields accept, and btnRiepilogaClick turns them into a tested date and a file
 * path. The outcome is left in hidden labels, and FormClose reads them to choose between the
 * archived day and the start menu. FormShow has to reset lblMemory each time, since that label
 * decides where closing leads.
 */
#include "gui/archive/MenuStorico.h"
#include "ui_MenuStorico.h"

#include "core/io/Clock.h"
#include "core/register/VisitLine.h"
#include "core/text/FormatSettings.h"
#include "core/text/Text.h"
#include "gui/archive/Cerca_Storico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/help/HelpTopics.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"
#include "widgets/Navigator.h"
#include "widgets/WindowShortcut.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// The entries of the month list, in the letter case they are shown in.
const char* const Months[] = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                              "Maggio",    "Giugno",   "Luglio",   "Agosto",
                              "Settembre", "Ottobre",  "Novembre", "Dicembre"};

// The number of the month named by text, in any letter case, from 1; 0 when
// text names no month of the list.
int MonthNumber(const QString& text)
{
    const QString name = Text::Trim(Text::LowerAscii(text));
    // Both sides are lowered before they are compared, so "MARZO" matches the entry at index 2 and
    // gives 3.
    for (int i = 0; i < int(std::size(Months)); ++i)
        if (name == Text::LowerAscii(QString::fromLatin1(Months[i])))
            return i + 1;
    return 0;
}

// The two states kept in lblMemory. FormClose compares only with the second, so any other text
// leads back to the start menu.
const QString Avvio = QStringLiteral("avvio");
const QString Riepiloga = QStringLiteral("riepiloga");

// Fixes the height of the drop-down rows while keeping the width that the standard delegate works
// out.
class RowHeight : public QStyledItemDelegate
{
public:
    RowHeight(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Moving between fields is not typing; the filters leave it alone.
bool isTab(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

bool isDigits(const QString& text)
{
    // An empty text is not a number here. The loop accepts only the characters 0 to 9, not the
    // digits of other scripts that QChar::isDigit would let through.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Pads to the form of the day list, 7 to "07" and 12 to "12". The list, its exit test and the date
// text all rely on this one form.
QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

TfrmMenuStorico::TfrmMenuStorico(Navigator& screens, QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TfrmMenuStorico>()), m_screens(screens)
{
    ui->setupUi(this);
    setWindowState(Qt::WindowMaximized);
    setBackgroundGradient(Look::argb(0xFF427AA8), Look::argb(0xFFFFFFFF));
    // These labels are never meant to be seen; they carry the chosen date, month, file and state
    // from btnRiepilogaClick to FormClose.
    for (QLabel* hidden : {ui->lblMemory, ui->lblDataInizio, ui->lblMeseInizio, ui->lblFile})
        hidden->hide();

    QPalette white = ui->lblIstruzioni->palette();
    white.setColor(QPalette::WindowText, Look::argb(0xFFFFFFFF));
    for (QLabel* label : {ui->lblIstruzioni, ui->titGiorno, ui->titMese, ui->titAnno}) {
        label->setFont(Look::font(QStringLiteral("Verdana"), 12));
        label->setPalette(white);
    }
    const QFont field = Look::font(QStringLiteral("Verdana"), 12, true);
    ui->txtGiornoInizio->setFont(field);
    ui->txtMeseInizio->setFont(field);
    ui->txtAnno->setFont(field);
    ui->btnRiepiloga->setFont(Look::font(QStringLiteral("Verdana"), 14));

    // The list offers 31 days whatever the month; a day the month lacks is caught later, when the
    // whole date is converted.
    for (int day = 1; day <= 31; ++day)
        ui->txtGiornoInizio->addItem(twoDigits(day));
    for (const char* month : Months)
        ui->txtMeseInizio->addItem(QString::fromLatin1(month));
    for (QComboBox* combo : {ui->txtGiornoInizio, ui->txtMeseInizio}) {
        // The combo does not take ownership of a delegate, so it is made the delegate's parent to
        // have it deleted in time.
        combo->setItemDelegate(new RowHeight(19, combo));
        // Without a completer the combo never rewrites a matching text in the
        // letter case of its entry.
        combo->setCompleter(nullptr);
        // Events can reach the combo or the line edit inside it, so both are watched and
        // eventFilter treats them as one field. This needs editable combos, as lineEdit() is null
        // otherwise.
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
    ui->txtAnno->installEventFilter(this);

    setTabOrder(ui->txtGiornoInizio, ui->txtMeseInizio);
    setTabOrder(ui->txtMeseInizio, ui->txtAnno);
    setTabOrder(ui->txtAnno, ui->btnRiepiloga);

    connect(ui->btnRiepiloga, &QPushButton::clicked, this, &TfrmMenuStorico::btnRiepilogaClick);
    connect(ui->imgEsci, &TImage::clicked, this, &TfrmMenuStorico::imgEsciClick);
    connect(ui->imgGuida, &TImage::clicked, this, &TfrmMenuStorico::imgGuidaClick);
    connect(ui->imgCerca, &TImage::clicked, this, &TfrmMenuStorico::imgCercaClick);
    WindowShortcut::Add(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { imgCercaClick(); });
    // The search is reached by Tab after the lookup, and by its mnemonic.
    ui->imgCerca->setTabStop(true);
    setTabOrder(ui->btnRiepiloga, ui->imgCerca);
    WindowShortcut::Add(this, QKeySequence(Qt::ALT | Qt::Key_C), [this] { imgCercaClick(); });

    // Comes after setupUi, because it sets limits on the line edits created there.
    FormCreate();
}

TfrmMenuStorico::~TfrmMenuStorico() = default;

bool TfrmMenuStorico::DataValida(const QString& text, QDate* date)
{
    const QDate converted = FormatSettings::StrToDate(text);
    if (!converted.isValid())
        return false;
    // The result is written only for a valid date, and callers that want just the test may pass
    // null.
    if (date)
        *date = converted;
    return true;
}

void TfrmMenuStorico::FormCreate()
{
    // The limits follow the accepted values: two digits for a day, nine letters for "Settembre",
    // the longest month, and four digits for the year.
    ui->txtGiornoInizio->lineEdit()->setMaxLength(2);
    ui->txtMeseInizio->lineEdit()->setMaxLength(9);
    ui->txtAnno->setMaxLength(4);
}

void TfrmMenuStorico::FormShow()
{
    // Without this reset, closing the window after an earlier lookup would open that day again
    // instead of the start menu.
    ui->lblMemory->setText(Avvio);
    for (QComboBox* combo : {ui->txtGiornoInizio, ui->txtMeseInizio}) {
        // The index and the text are cleared separately, so that neither an entry nor typed text
        // of an earlier visit remains.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    ui->txtAnno->setText(Clock::today().toString(QStringLiteral("yyyy")));
    ui->txtGiornoInizio->setFocus();
}

bool TfrmMenuStorico::FormClose()
{
    if (Text::Trim(ui->lblMemory->text()) == Riepiloga)
        m_screens.ShowArchiveDay(this, Text::Trim(ui->lblDataInizio->text()),
                                 Text::Trim(ui->lblFile->text()));
    else
        m_screens.ShowStartMenu(this);
    return true;
}

void TfrmMenuStorico::imgEsciClick()
{
    close();
}

void TfrmMenuStorico::imgGuidaClick()
{
    m_screens.ShowHelp(this, HelpTopics::Archive());
}

void TfrmMenuStorico::imgCercaClick()
{
    Navigation::OpenDialog<TfrmCerca_Storico>(this);
}

void TfrmMenuStorico::btnRiepilogaClick()
{
    // Only the length is tested here; whether the four characters form a year is left to the date
    // conversion below.
    if (ui->txtAnno->text().size() != 4) {
        MsgBox::Warning(
            QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        ui->txtAnno->setFocus();
        return;
    }
    const QString day = Text::Trim(ui->txtGiornoInizio->currentText());
    if (day.isEmpty()) {
        MsgBox::Warning(
            QStringLiteral("Attenzione: indicare il giorno selezionandolo dall'elenco a cascata."));
        ui->txtGiornoInizio->setFocus();
        return;
    }
    const int month = MonthNumber(ui->txtMeseInizio->currentText());
    // A month that is no name of the list (its exit test has not run yet) is
    // treated as missing rather than looked up with the date of an earlier
    // lookup.
    if (!month) {
        MsgBox::Warning(
            QStringLiteral("Attenzione: indicare il mese selezionandolo dall'elenco a cascata."));
        ui->txtMeseInizio->setFocus();
        return;
    }
    const QString year = Text::Trim(ui->txtAnno->text());
    const QString number = twoDigits(month);
    // Day 05, "Marzo" and 2024 give "05/03/2024", the day/month/year text that DataValida
    // converts.
    ui->lblDataInizio->setText(day + QLatin1Char('/') + number + QLatin1Char('/') + year);
    ui->lblMeseInizio->setText(number);

    QDate date;
    // Each part can be acceptable while the date is not, as with 31 and "Febbraio".
    if (!DataValida(ui->lblDataInizio->text(), &date)) {
        MsgBox::Show(QStringLiteral("Attenzione: la data ") +
                     Text::Trim(ui->lblDataInizio->text()) +
                     QStringLiteral(" non esiste.\n\r\n\rPer visualizzare il riepilogo è "
                                    "necessario indicare una data valida."));
        ui->txtGiornoInizio->setFocus();
        return;
    }

    // The path comes from the date that passed the test, never from the typed
    // texts, so nothing typed or pasted can reach it.
    ui->lblFile->setText(VisitLine::DayFilePath(date));
    // Set last, just before closing: FormClose takes this state as the sign that the date and file
    // labels are filled. The early returns above leave it unchanged.
    ui->lblMemory->setText(Riepiloga);
    close();
}

bool TfrmMenuStorico::txtGiornoInizioKeyDown(const QKeyEvent* key)
{
    if (isEnter(key)) {
        ui->txtMeseInizio->setFocus();
        return true;
    }
    // True holds the key back. Apart from Enter, which moves on, and Tab, all keys are held,
    // arrows included, so the day is not typed but picked from the list.
    return !isTab(key);
}

bool TfrmMenuStorico::txtMeseInizioKeyDown(const QKeyEvent* key)
{
    if (isEnter(key)) {
        ui->txtAnno->setFocus();
        return true;
    }
    // Same rule as for the day: only Tab passes on to the field.
    return !isTab(key);
}

bool TfrmMenuStorico::txtAnnoKeyDown(const QKeyEvent* key)
{
    if (isEnter(key)) {
        ui->btnRiepiloga->setFocus();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // Lets through a key only when it produces exactly one digit. Letters are held, and so are
        // keys without text, such as Home, and Ctrl+V, whose text is a control character.
        return !(key->text().size() == 1 && isDigits(key->text()));
    }
}

void TfrmMenuStorico::txtGiornoInizioExit()
{
    const QString day = Text::Trim(ui->txtGiornoInizio->currentText());
    // The text must equal a list entry exactly: "05" stays, while "5" and "32" are emptied.
    for (int value = 1; value <= 31; ++value)
        if (day == twoDigits(value))
            return;
    ui->txtGiornoInizio->setEditText(QString());
}

void TfrmMenuStorico::txtMeseInizioExit()
{
    // A recognised month stays as it was written, since MonthNumber ignores letter case when the
    // lookup is made.
    if (MonthNumber(ui->txtMeseInizio->currentText()) == 0)
        ui->txtMeseInizio->setEditText(QString());
}

bool TfrmMenuStorico::eventFilter(QObject* watched, QEvent* event)
{
    const bool day = watched == ui->txtGiornoInizio || watched == ui->txtGiornoInizio->lineEdit();
    const bool month = watched == ui->txtMeseInizio || watched == ui->txtMeseInizio->lineEdit();
    const bool year = watched == ui->txtAnno;
    if (!day && !month && !year)
        return TForm::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (day)
            return txtGiornoInizioKeyDown(key);
        if (month)
            return txtMeseInizioKeyDown(key);
        return txtAnnoKeyDown(key);
    }
    case QEvent::InputMethod: {
        // Text composed by an input method is typing too.
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // For the day and month, all composed input is held. For the year, unfinished composition
        // is held and a commit must be digits: "20" passes and "a" does not, while an event with
        // neither text passes.
        return !year || !input->preeditString().isEmpty() ||
               (!input->commitString().isEmpty() && !isDigits(input->commitString()));
    }
    case QEvent::FocusOut:
        // Opening the drop-down list is not leaving the field.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            break;
        // The exit tests run before the field handles the event, and running twice, for the combo
        // and its line edit, changes nothing more. The year has no exit test; btnRiepilogaClick
        // checks its length.
        if (day)
            txtGiornoInizioExit();
        else if (month)
            txtMeseInizioExit();
        // Leaves the switch without holding the event, so the field still receives its loss of
        // focus.
        break;
    default:
        break;
    }
    return TForm::eventFilter(watched, event);
}
