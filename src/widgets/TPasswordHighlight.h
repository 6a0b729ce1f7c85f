#pragma once

#include <QWidget>

// The rectangle behind a password field that shows which field has the
// focus: a yellow fill with a border fading from yellow to white.
class TPasswordHighlight : public QWidget
{
    Q_OBJECT

public:
    explicit TPasswordHighlight(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
