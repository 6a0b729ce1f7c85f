/*
 * Lets a list view follow the register without a copy of its lines: each signal of TodayRegister
 * drives the matching inherited step, and lines() returns the register's own list. The
 * announcements before a change matter as much as those after it, because Qt's item models must
 * tell their views both.
 */
#include "gui/register/RegisterModel.h"

#include "core/register/TodayRegister.h"

RegisterModel::RegisterModel(const TodayRegister& lines, QObject* parent)
    : ListModel(parent), m_register(lines)
{
    connect(&lines, &TodayRegister::aboutToReset, this, &RegisterModel::LinesAboutToReset);
    connect(&lines, &TodayRegister::reset, this, &RegisterModel::LinesReset);
    connect(&lines, &TodayRegister::aboutToAddLine, this, &RegisterModel::LineAboutToBeAdded);
    connect(&lines, &TodayRegister::lineAdded, this, &RegisterModel::LineAdded);
    connect(&lines, &TodayRegister::lineChanged, this, &RegisterModel::LineChanged);
    connect(&lines, &TodayRegister::aboutToRemoveLine, this, &RegisterModel::LineAboutToBeRemoved);
    connect(&lines, &TodayRegister::lineRemoved, this, &RegisterModel::LineRemoved);
    // The lines it starts with.
    LinesAboutToReset();
    LinesReset();
}

const QStringList& RegisterModel::lines() const
{
    return m_register.lines();
}
