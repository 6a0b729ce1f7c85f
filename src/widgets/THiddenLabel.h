#pragma once

#include <QLabel>

// A label that is never visible and only carries a text for the window's
// handlers or for other windows. Its text may be a password, so nothing of it
// reaches the accessibility bus.
class THiddenLabel : public QLabel
{
    Q_OBJECT

public:
    explicit THiddenLabel(QWidget* parent = nullptr);

    void setVisible(bool visible) override;
};
