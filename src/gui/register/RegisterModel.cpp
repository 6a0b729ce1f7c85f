#include "gui/register/RegisterModel.h"

#include "core/register/TodayRegister.h"

RegisterModel::RegisterModel(const TodayRegister& lines, QObject* parent)
    : ListModel(parent), m_register(lines)
{
    connect(&lines, &TodayRegister::reset, this, &RegisterModel::LinesReset);
    connect(&lines, &TodayRegister::lineAdded, this, &RegisterModel::LineAdded);
    connect(&lines, &TodayRegister::lineChanged, this, &RegisterModel::LineChanged);
    connect(&lines, &TodayRegister::lineRemoved, this, &RegisterModel::LineRemoved);
    LinesReset();
}

const QStringList& RegisterModel::lines() const
{
    return m_register.lines();
}
