#pragma once

#include "widgets/TDialog.h"

#include <QList>
#include <QString>
#include <utility>

class QFont;
class QLabel;
class QPushButton;
class TDateEdit;

// A dialog that reads the registers of a period in the background: the two
// date fields, the commands, the status line under them, and Enter, which
// presses a command that holds the focus and otherwise goes where the window
// says.
class TPeriodDialog : public TDialog
{
    Q_OBJECT

public:
    using TDialog::TDialog;

    // Closing stops a running read; nothing of it is kept, and nothing waits
    // for a read in progress.
    void done(int result) override;

protected:
    // From the window's constructor: the fields in font, the commands, and
    // the status line.
    void SetupPeriod(TDateEdit* first, TDateEdit* last, const QFont& font,
                     const QList<QPushButton*>& commands, QLabel* status);
    void setStatus(const QString& text);
    // The mouse over a command shows its hint in the status line, over a
    // surface clears it, and over a passive widget leaves it as it is.
    void ShowHints(const QList<std::pair<QWidget*, QString>>& hints,
                   const QList<QWidget*>& surfaces, const QList<QWidget*>& passive);
    // Enter in a field: true when it goes no further.
    virtual bool EnterIn(QObject* watched) = 0;
    virtual void StopRead() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_status = nullptr;
};
