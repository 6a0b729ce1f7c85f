/*
 * Shows the log of changes as plain text and prints it. The constructor reads the events once and
 * Shown turns them into lines, so events added while the window is open do not appear. The
 * printout takes its text from the text box, which keeps it identical to what is on screen.
 */
#include "gui/privacy/RegistroModifiche.h"
#include "core/text/FormatSettings.h"
#include "ui_RegistroModifiche.h"

#include "core/io/Clock.h"
#include "core/privacy/ChangeLog.h"
#include "report/TextReport.h"
#include "widgets/DialogLook.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"

namespace {

// Each event as a heading line with the lines before and after under it.
QString Shown(const QList<ChangeLog::Event>& events)
{
    if (events.isEmpty())
        return QStringLiteral("Nessuna modifica registrata.");
    QStringList lines;
    // Walks the list backwards, so the event read last is shown at the top.
    for (auto it = events.crbegin(); it != events.crend(); ++it) {
        QString heading = FormatSettings::DateTimeToStr(it->at) + QStringLiteral(" - ") +
                          ChangeLog::KindText(it->kind);
        // The day, the desk and the open outcome are added only where the event has them, so a
        // heading may be as short as its time and kind.
        if (it->day.isValid())
            heading += QStringLiteral(" - registro del ") + FormatSettings::DateToStr(it->day);
        if (!it->desk.isEmpty())
            heading += QStringLiteral(" - postazione ") + it->desk;
        if (!it->done)
            heading += QStringLiteral(" - esito non registrato");
        lines << heading;
        // simplified() turns line breaks and runs of spaces into single spaces, which keeps each
        // value on one line: "a", a line break and "b" become "a b".
        if (!it->before.isEmpty())
            lines << QStringLiteral("    prima: ") + it->before.simplified();
        if (!it->after.isEmpty())
            lines << QStringLiteral("    dopo:  ") + it->after.simplified();
        // The empty line separates this event from the next.
        lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TfrmRegistroModifiche::TfrmRegistroModifiche(QWidget* owner)
    : TDialog(owner), ui(std::make_unique<Ui::TfrmRegistroModifiche>())
{
    ui->setupUi(this);
    DialogLook::Dress(this, QSize(900, 490));
    ui->lblNota->setFont(Look::font(QStringLiteral("Verdana"), 11));
    // With a fixed-width font the values line up, as "prima: " and "dopo:  " are both seven
    // characters long.
    ui->txtRegistro->setFont(Look::font(QStringLiteral("Courier New"), 13));

    const Result<QList<ChangeLog::Event>> events = ChangeLog::Read();
    if (!events)
        MsgBox::Show(QStringLiteral("Attenzione: impossibile leggere il registro delle "
                                    "modifiche."));
    ui->txtRegistro->setPlainText(Shown(events.value_or(QList<ChangeLog::Event>())));
    // Both a failed reading and an empty log leave nothing worth printing, so the button stays
    // off.
    ui->btnStampa->setEnabled(events && !events->isEmpty());

    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmRegistroModifiche::btnStampaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmRegistroModifiche::btnChiudiClick);
}

TfrmRegistroModifiche::~TfrmRegistroModifiche() = default;

void TfrmRegistroModifiche::FormShow()
{
    ui->txtRegistro->setFocus();
}

void TfrmRegistroModifiche::btnStampaClick()
{
    TextReport::Content content;
    content.title = QStringLiteral("Registro delle modifiche");
    content.text = ui->txtRegistro->toPlainText();
    content.font = Look::font(QStringLiteral("Courier New"), 11);
    content.printed = Clock::today();
    MsgBox::ShowFailure(TextReport::Print(content, this));
}

void TfrmRegistroModifiche::btnChiudiClick()
{
    reject();
}
