#pragma once

#include <QLineEdit>

// An edit field that shows each character as a dot. A screen reader hears
// that it is a password field, never what is typed into it.
class TPasswordEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TPasswordEdit(QWidget* parent = nullptr);
};
