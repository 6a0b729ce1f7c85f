#pragma once

#include "core/desk/ExpectedVisitors.h"
#include "widgets/TDialog.h"

#include <QList>
#include <functional>
#include <memory>

class ExpectedList;
class QLabel;
class TText;

namespace Ui {
class TfrmAttesi;
}

// The visitors expected today who have not entered yet: the entry of one of
// them registered with a click, or of several at once, their badges printed,
// the list searched, imported from a table, a visitor taken off it.
class TfrmAttesi : public TDialog
{
    Q_OBJECT

public:
    // checkIn opens the entry window for the visitor; true when the entry
    // was registered.
    using CheckIn = std::function<bool(const ExpectedVisitors::Visitor&)>;
    // checkInAll registers the entries of several visitors at once.
    using CheckInAll = std::function<void(const QList<ExpectedVisitors::Visitor>&)>;

    explicit TfrmAttesi(QWidget* owner);
    ~TfrmAttesi() override;

    // The list shown and what registers an entry, before the window shows.
    void Use(ExpectedList* list, CheckIn checkIn, CheckInAll checkInAll = {});

    // "Attesi: N" on label, kept up to date; the label takes the title's
    // font and colour and keeps its right edge.
    static void ShowCount(TText* label, const QLabel* title, const ExpectedList& list);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnRegistraClick();
    void btnBadgeClick();
    void btnImportaClick();
    void btnRimuoviClick();
    void btnChiudiClick();
    void txtCercaChange();
    void Fill();
    // The visitors of the selected rows, in list order; none (with the
    // warning) when no row is selected.
    QList<qsizetype> Selected();

    std::unique_ptr<Ui::TfrmAttesi> ui;
    ExpectedList* m_list = nullptr;
    CheckIn m_checkIn;
    CheckInAll m_checkInAll;
    // Where each row's visitor stands in the list.
    QList<qsizetype> m_rows;
};
