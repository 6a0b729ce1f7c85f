#pragma once

#include "platform/TListBox.h"

class TodayRegister;

// Today's lines as the register's list shows them, following each change the
// register makes.
class TRegisterModel : public TListModel
{
    Q_OBJECT

public:
    explicit TRegisterModel(const TodayRegister& lines, QObject* parent = nullptr);

    const QStringList& lines() const override;

private:
    const TodayRegister& m_register;
};
