#pragma once

#include "widgets/HelpTopic.h"

#include <QString>
#include <QStringList>

// The help topics of the screens: a title and a body of paragraphs separated
// by one empty line.
namespace HelpTopics {

using Topic = HelpTopic;

// The start menu's paragraphs, which the other topics take theirs from.
QStringList StartMenuParagraphs();
// The archive's own paragraphs after the start menu's: the search across
// the registers and the export for a spreadsheet.
QStringList ArchiveSearchParagraphs();
QString Join(const QStringList& paragraphs);
// Today's register topic ends with it: who is still inside, and the list to
// take to the assembly point.
QString PresentParagraph();
// Then the desk's day: the expected visitors, the roll call at the assembly
// point and the visitors' badges.
QStringList DeskParagraphs();

// The start menu's settings: the venue, how long the registers are kept,
// the privacy notice and the log of changes.
QString SettingsParagraph();
// The settings' group of the shared register.
QString SharingParagraph();
// The register of several desks, in the register's topic.
QString NetworkParagraph();
// The start menu's statistics: the charts of the visits of a period.
QString StatisticsParagraph();

Topic StartMenu();
Topic Register();
// Both archive screens.
Topic Archive();

} // namespace HelpTopics
