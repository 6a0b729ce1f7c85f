#pragma once

#include <QDateEdit>

// A date field that takes a date typed whole, with or without separators
// ("16/11/2026", "1/11/2026", "16112026", "161126"), instead of Qt's
// field-by-field editing, in which a typed "/" jumps over a part of the date.
// The typed text becomes the date when the field is left or Enter is pressed;
// the calendar and the arrow keys work as usual. A typed text that is no date
// stays in sight: leaving the field with it, by Tab or a click, tells the
// operator so and brings the focus back.
class TDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // False while the field holds a typed text that is no date that exists.
    bool hasValidDate() const { return m_typed.isEmpty(); }
    // Turns the typed text into the date; keeps it when it is none.
    void takeTyped();

signals:
    // The date or the text typed changed.
    void edited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab leaves the field, as from any other, rather than stepping through
    // the parts of the date (which would put the last date back over a
    // date being typed).
    bool focusNextPrevChild(bool next) override;

private:
    void showTyped();
    // The operator left a text that is no date: told, and back in the field.
    void Refuse();

    QString m_typed;
};
