#pragma once

#include "platform/TDialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class TListBox;
class TfrmVisite_Giornaliere;

// What the entry and exit windows have in common: their look, Enter moving
// through the fields, the field highlight, the checks of the fields, and
// today's list that they change.
class TVisitDialog : public TDialog
{
    Q_OBJECT

public:
    explicit TVisitDialog(TfrmVisite_Giornaliere* owner);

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
    // The visit line of the fields as they stand.
    QString ComposeLine() const;

    // The current time of day as hh:mm.
    static QString CurrentTime();
    // False, with the warning shown and the focus in the field, when the
    // field holds nothing but blanks.
    static bool CheckFilled(QLineEdit* field, const QString& warning);

    TListBox* RegisterList() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TfrmVisite_Giornaliere* m_register;
    Fields m_fields{};
    QList<QLineEdit*> m_chain;
    QWidget* m_afterLast = nullptr;
};
