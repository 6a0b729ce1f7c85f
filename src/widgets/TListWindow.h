#pragma once

#include "core/register/ListSearch.h"
#include "widgets/TForm.h"

#include <QList>
#include <QStringList>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class TListBox;

namespace Report {
class TReport;
}

// A screen around a list of visit lines: today's register and a past day's.
// Both have the same title, search field, status line and summary report;
// each window keeps its own handlers, which call in here.
class TListWindow : public TForm
{
    Q_OBJECT

public:
    explicit TListWindow(QWidget* parent = nullptr);

    TListBox* lstRecords() const { return m_controls.lstRecords; }

protected:
    struct ListControls
    {
        QLabel* lblTitolo;
        QLineEdit* txtTrova;
        QPushButton* btnTrova;
        QLabel* panInfo;
        TListBox* lstRecords;
    };
    using Hint = std::pair<QWidget*, QString>;

    // The look of a list window, once its form is set up: maximised, the
    // gradient from top to white, the title, the search, the status line.
    void SetUpList(const ListControls& controls, const QColor& top);
    // Each hint shows in the status line while the pointer is on its widget;
    // the surfaces, the window included, empty it; the passive widgets stop
    // the pointer's moves.
    void ConnectHints(const QList<Hint>& hints, const QList<QWidget*>& surfaces,
                      const QList<QWidget*>& passive);
    void setStatus(const QString& text);

    // The lines read, the first selected, the search field empty and focused.
    void ShowLines(QStringList lines);
    // The same for the lines the list shows already.
    void ShowList();
    void PressFind();
    // Enter only leads to "Trova"; the search waits for the button.
    void FindFieldEnter();
    void PrintSummary();

    Report::TReport* frxReport = nullptr;

private:
    ListControls m_controls{};
    ListSearch m_search;
};
