#pragma once

#include "core/register/VisitLine.h"
#include "widgets/TDialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// What the entry and exit windows have in common: their look, Enter moving
// through the fields, the field highlight, the checks of the fields, and the
// visit they collect for today's register.
class TVisitDialog : public TDialog
{
    Q_OBJECT

public:
    explicit TVisitDialog(QWidget* owner);

    // The visit as the fields held it when the window was confirmed.
    const VisitFields& Visit() const { return m_visit; }

protected:
    struct Fields
    {
        QLineEdit* date;
        QLineEdit* entryTime;
        QLineEdit* visitor;
        QLineEdit* pass;
        QLineEdit* exitTime; // the exit window's only
        QLineEdit* note;
    };

    // The fields in the order Enter moves through them, ending at apply.
    void SetUpFields(const Fields& fields, QPushButton* apply, QPushButton* cancel,
                     const QList<QLabel*>& labels);
    // The input limits of the visit fields.
    void SetMaxLengths();
    // The checks common to both windows, in their order.
    bool CheckEntryTimeAndVisitor();
    // Takes the fields as they stand and closes the window.
    void AcceptVisit();

    // The current time of day as hh:mm.
    static QString CurrentTime();
    // False, with the warning shown and the focus in the field, when the
    // field holds nothing but blanks.
    static bool CheckFilled(QLineEdit* field, const QString& warning);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Fields m_fields{};
    VisitFields m_visit;
    QList<QLineEdit*> m_chain;
    QWidget* m_afterLast = nullptr;
};
