/*
 * Edits the text of the privacy notice, keeps it within its maximum length and prints it with the
 * placeholders filled in. The constructor loads the text, and each change passes through
 * txtInformativaChange, which cuts it and updates the counter. Saving is tied to closing: done
 * calls Save and goes on only if that succeeds. The caller passes the settings for the printout
 * through Fill; without it they are default values.
 */
#include "gui/privacy/Informativa.h"
#include "ui_Informativa.h"

#include "core/io/Clock.h"
#include "core/privacy/Notice.h"
#include "report/TextReport.h"
#include "widgets/DialogLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"

TfrmInformativa::TfrmInformativa(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmInformativa>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(720, 620));
    ui->lblIstruzioni->setFont(Look::font(QStringLiteral("Verdana"), 11));
    ui->lblCaratteri->setFont(Look::font(QStringLiteral("Verdana"), 11));
    ui->lblCaratteri->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->txtInformativa->setFont(Look::font(QStringLiteral("Verdana"), 13));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the editor.
    ui->txtInformativa->setTabChangesFocus(true);
    ui->txtInformativa->setAccessibleName(QStringLiteral("Testo dell'informativa sulla privacy"));

    const Result<QString> stored = Notice::Read();
    if (!stored)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile leggere il file Informativa.txt; "
                                    "è mostrato il testo predefinito."));
    m_stored = stored.value_or(QString());
    ui->txtInformativa->setPlainText(stored.value_or(Notice::DefaultText()));
    // Called by hand because the signal is not connected yet; it shows the first count and applies
    // the limit to the loaded text as well.
    txtInformativaChange();

    connect(ui->txtInformativa, &QPlainTextEdit::textChanged, this,
            &TfrmInformativa::txtInformativaChange);
    connect(ui->btnRipristina, &QPushButton::clicked, this, &TfrmInformativa::btnRipristinaClick);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmInformativa::btnStampaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmInformativa::btnChiudiClick);
}

TfrmInformativa::~TfrmInformativa() = default;

void TfrmInformativa::FormShow()
{
    ui->txtInformativa->setFocus();
}

// The text never grows past its limit, whether typed or pasted.
void TfrmInformativa::txtInformativaChange()
{
    QString text = ui->txtInformativa->toPlainText();
    if (text.size() > Notice::MaxLength) {
        QTextCursor cursor = ui->txtInformativa->textCursor();
        // Replacing the whole text sends the cursor back to the start, so its position is noted
        // and restored below. With a limit of 100, a cursor at 105 ends at 100, and one at 40
        // stays at 40.
        const int position = cursor.position();
        text.truncate(Notice::MaxLength);
        // Without the blocker, setPlainText would emit textChanged and call this method again from
        // within itself.
        const QSignalBlocker blocker(ui->txtInformativa);
        ui->txtInformativa->setPlainText(text);
        cursor = ui->txtInformativa->textCursor();
        cursor.setPosition(qMin(position, int(text.size())));
        ui->txtInformativa->setTextCursor(cursor);
    }
    ui->lblCaratteri->setText(
        QStringLiteral("%1 caratteri su %2").arg(text.size()).arg(Notice::MaxLength));
}

bool TfrmInformativa::Save()
{
    const QString text = ui->txtInformativa->toPlainText();
    // An unchanged text counts as saved, so merely opening and closing the window does not write
    // the file.
    if (text == m_stored)
        return true;
    if (!Notice::Write(text)) {
        MsgBox::Show(QStringLiteral("Attenzione: impossibile salvare il testo dell'informativa."));
        return false;
    }
    m_stored = text;
    return true;
}

// Closed in any way, the window keeps its text first; when it cannot, it
// stays open with it.
void TfrmInformativa::done(int result)
{
    if (!Save())
        return;
    TDialog::done(result);
}

void TfrmInformativa::btnRipristinaClick()
{
    // The signal updates the counter; the file keeps its old text until the window is closed.
    ui->txtInformativa->setPlainText(Notice::DefaultText());
}

void TfrmInformativa::btnStampaClick()
{
    TextReport::Content content;
    content.title = QStringLiteral("Informativa sul trattamento dei dati personali dei visitatori");
    content.subtitle = m_settings.sede;
    // Prints what is in the editor now, including edits that have not been saved.
    content.text = Notice::Filled(ui->txtInformativa->toPlainText(), m_settings);
    content.font = Look::font(QStringLiteral("Verdana"), 14);
    content.onePage = true;
    content.printed = Clock::today();
    MsgBox::ShowFailure(TextReport::Print(content, this));
}

void TfrmInformativa::btnChiudiClick()
{
    // No saving is needed here, since reject ends in done.
    reject();
}
