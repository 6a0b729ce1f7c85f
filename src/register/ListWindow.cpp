/*
 * Gives a window built around one list box its look, its mouse hints, its search and its printing.
 * SetUpList comes first: it stores the control pointers and creates the print template that the
 * later calls use. After that, text flows from the hints into the information panel, lines go into
 * the list through ShowLines, and the search field and the list are handed together to the search.
 */
#include "ListWindow.h"

#include "help/Guida.h"
#include "platform/Look.h"
#include "platform/MouseMove.h"
#include "platform/TListBox.h"
#include "register/ListFind.h"
#include "register/ListLineLook.h"
#include "report/DaySummary.h"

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
        const QString text = hint.second;
        // The text is captured by value, because the connection outlives the hint list it was read
        // from.
        MouseMove::Connect(hint.first, [this, text] { setStatus(text); });
    }
    // Over the form itself the panel is emptied, so a hint does not stay once the mouse has left
    // its control.
    MouseMove::Connect(this, [this] { setStatus(QString()); });
    for (QWidget* surface : surfaces)
        MouseMove::Connect(surface, [this] { setStatus(QString()); });
    for (QWidget* widget : passive)
        MouseMove::Stop(widget);
}

void TListWindow::setStatus(const QString& text)
{
    m_controls.panInfo->setText(text);
    // The panel is fitted again after each text, since the size for the last hint may not suit the
    // next.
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
    ListFind::Press(m_search, m_controls.lstRecords, m_controls.txtTrova->text());
}

void TListWindow::FindFieldEnter()
{
    // Moves the focus and nothing more; the search itself starts in PressFind.
    m_controls.btnTrova->setFocus();
}

void TListWindow::ShowHelp(const HelpTopics::Topic& topic)
{
    TfrmGuida::ShowTopic(this, topic);
}

void TListWindow::PrintSummary()
{
    DaySummary::Print(frxReport, m_controls.lstRecords, m_controls.lblTitolo, this);
}
