/*
 * Shows one help topic in a fixed-size dialog, with a link that opens the PDF guide. ShowTopic has
 * Navigation open the dialog and hands over SetTopic as the step that fills in title and body,
 * which the constructor leaves alone.
 */
#include "gui/help/Guida.h"
#include "ui_Guida.h"

#include "core/io/ProgramFolder.h"
#include "widgets/Link.h"
#include "widgets/Look.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"

#include <QScroller>

TfrmGuida::TfrmGuida(QWidget* owner) : TDialog(owner), ui(std::make_unique<Ui::TfrmGuida>())
{
    ui->setupUi(this);
    setFixedLook(QSize(670, 572));
    setBackgroundGradient(Look::argb(0xFFFFFFFF), Look::argb(0xFFBFD8EF));

    ui->lblTitolo->setFont(Look::font(QStringLiteral("Arial"), 16, true));
    Look::setTextColor(ui->lblTitolo, Look::argb(0xFFDC143C));
    ui->lblTitolo->adjustSize();

    ui->txtGuida->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    ui->txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QScroller::grabGesture(ui->txtGuida->viewport(), QScroller::TouchGesture);

    ui->lnkWeb->setLinkLook();
    ui->btnChiudi->setFont(Look::font(QStringLiteral("Verdana"), 12));

    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
    Link::Connect(this, ui->lnkWeb, ui->imgPDF, &TfrmGuida::lnkWebClick,
                  &TfrmGuida::lnkWebMouseDown, &TfrmGuida::lnkWebMouseUp);
}

TfrmGuida::~TfrmGuida() = default;

void TfrmGuida::ShowTopic(QWidget* owner, const HelpTopics::Topic& topic)
{
    // The lambda holds topic by reference, so it has to run before this call returns.
    Navigation::OpenDialog<TfrmGuida>(owner, [&](TfrmGuida& help) { help.SetTopic(topic); });
}

void TfrmGuida::SetTopic(const HelpTopics::Topic& topic)
{
    ui->lblTitolo->setText(topic.title);
    // setText alone may leave the label at the size of its former title, which would cut off a
    // longer one.
    ui->lblTitolo->adjustSize();
    ui->txtGuida->setPlainText(topic.body);
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::lnkWebClick()
{
    // path() is joined directly to the file name, so it has to end with a separator; the quotes
    // keep a folder name with spaces in one piece.
    if (!Link::Open(ui->lnkWeb, QLatin1Char('"') + ProgramFolder::path() +
                                    QStringLiteral("Guida.pdf") + QLatin1Char('"')))
        MsgBox::Show(QStringLiteral(
            "Impossibile aprire la guida: nessun programma per i file PDF è installato. La guida "
            "si trova nella cartella del programma: Guida.pdf."));
}

void TfrmGuida::lnkWebMouseDown()
{
    Link::Down(ui->lnkWeb);
}

void TfrmGuida::lnkWebMouseUp()
{
    Link::Up(ui->lnkWeb);
}
