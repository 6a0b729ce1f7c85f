#pragma once

#include <QString>

// A topic of the help window: a title and a body of paragraphs separated by
// one empty line.
struct HelpTopic
{
    QString title;
    QString body;
};
