#pragma once

#include "widgets/TListBox.h"

class TodayRegister;

// Today's lines as the register's list shows them, following each change the
// register makes.
class RegisterModel : public ListModel
{
    Q_OBJECT

public:
    explicit RegisterModel(const TodayRegister& lines, QObject* parent = nullptr);

    const QStringList& lines() const override;

private:
    const TodayRegister& m_register;
};
