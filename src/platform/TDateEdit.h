#pragma once

#include <QDateEdit>

// A date field that takes a date typed whole, with or without separators
// ("16/11/2026", "1/11/2026", "16112026"), instead of Qt's field-by-field
// editing, in which a typed "/" jumps over a part of the date. The typed text
// becomes the date when the field is left or Enter is pressed; the calendar
// and the arrow keys work as usual.
class TDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // False while the field holds a typed text that is no date that exists.
    bool hasValidDate() const { return m_typed.isEmpty(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Turns the typed text into the date; keeps it when it is none.
    void takeTyped();
    void showTyped();

    QString m_typed;
};
