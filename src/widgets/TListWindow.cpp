/*
 * Drives a screen built around a list: its look, the pointer hints, the search and the printed
 * summary all work on the widgets handed to SetUpList. That call stores their pointers and creates
 * the report, so it must come before anything else is used; until then the pointers are null. The
 * list box is both display and data: search and summary take their lines from it and so work on
 * what it holds at that moment.
 */
#include "widgets/TListWindow.h"

#include "core/io/Clock.h"
#include "report/DaySummary.h"
#include "report/ReportPrinting.h"
#include "widgets/ListLineLook.h"
#include "widgets/ListSearchCommand.h"
#include "widgets/Look.h"
#include "widgets/MouseMove.h"
#include "widgets/MsgBox.h"
#include "widgets/TListBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TListWindow::TListWindow(QWidget* parent) : TForm(parent) {}

void TListWindow::SetUpList(const ListControls& controls, const QColor& top)
{
    m_controls = controls;
    setWindowState(Qt::WindowMaximized);
    setBackgroundGradient(top, Look::argb(0xFFFFFFFF));

    controls.lblTitolo->setFont(Look::font(QStringLiteral("Verdana"), 12));
    Look::setTextColor(controls.lblTitolo, Look::argb(0xFFFFFF00));
    controls.txtTrova->setFont(Look::font(QStringLiteral("Verdana"), 12, true));
    controls.btnTrova->setFont(Look::font(QStringLiteral("Verdana"), 12));
    controls.panInfo->setFont(Look::font(QStringLiteral("Tahoma"), 12));
    Look::setTextColor(controls.panInfo, Look::argb(0xFFFFFFFF));
    controls.panInfo->adjustSize();
    ListLineLook::Apply(controls.lstRecords);
    frxReport = DaySummary::CreateTemplate(this);
}

void TListWindow::ConnectHints(const QList<Hint>& hints, const QList<QWidget*>& surfaces,
                               const QList<QWidget*>& passive)
{
    for (const Hint& hint : hints) {
        // The handler runs long after this loop, so it carries its own copy of the text rather
        // than a reference into hints.
        const QString text = hint.second;
        MouseMove::Connect(hint.first, [this, text] { setStatus(text); });
    }
    MouseMove::Connect(this, [this] { setStatus(QString()); });
    for (QWidget* surface : surfaces)
        MouseMove::Connect(surface, [this] { setStatus(QString()); });
    for (QWidget* widget : passive)
        MouseMove::Stop(widget);
}

void TListWindow::setStatus(const QString& text)
{
    m_controls.panInfo->setText(text);
    m_controls.panInfo->adjustSize();
}

void TListWindow::ShowLines(QStringList lines)
{
    m_controls.lstRecords->setItems(std::move(lines));
    ShowList();
}

void TListWindow::ShowList()
{
    ListLineLook::ShowWide(m_controls.lstRecords);
    m_controls.lstRecords->setItemIndex(0);
    m_controls.txtTrova->clear();
    m_controls.txtTrova->setFocus();
}

void TListWindow::PressFind()
{
    // The search state is a member, so it lasts from one press to the next, while the text is read
    // afresh each time.
    ListSearchCommand::Press(m_search, m_controls.lstRecords, m_controls.txtTrova->text());
}

void TListWindow::FindFieldEnter()
{
    m_controls.btnTrova->setFocus();
}

void TListWindow::PrintSummary()
{
    // An empty list ends here with a warning, before the report is touched.
    if (m_controls.lstRecords->count() == 0) {
        MsgBox::Warning(QStringLiteral("Attenzione: l'elenco non contiene nessuna voce."));
        return;
    }
    const QString title = m_controls.lblTitolo->text();
    // One report object serves every printing, so it is filled with the present title, lines and
    // date just before it is printed.
    DaySummary::Fill(frxReport, title, m_controls.lstRecords->items(), Clock::today());
    MsgBox::ShowFailure(Report::Print(*frxReport, Report::DocumentName(title), this));
}
