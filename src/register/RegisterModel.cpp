/*
 * Connects the register's change signals to the list model, which reads the lines straight from
 * the register and so has no copy to keep in step.
 */
#include "RegisterModel.h"

#include "register/TodayRegister.h"

TRegisterModel::TRegisterModel(const TodayRegister& lines, QObject* parent)
    : TListModel(parent), m_register(lines)
{
    connect(&lines, &TodayRegister::reset, this, &TRegisterModel::LinesReset);
    connect(&lines, &TodayRegister::lineAdded, this, &TRegisterModel::LineAdded);
    connect(&lines, &TodayRegister::lineChanged, this, &TRegisterModel::LineChanged);
    connect(&lines, &TodayRegister::lineRemoved, this, &TRegisterModel::LineRemoved);
    // Takes in the lines already there.
    LinesReset();
}

const QStringList& TRegisterModel::lines() const
{
    return m_register.lines();
}
