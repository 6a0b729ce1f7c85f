#pragma once

#include "core/text/Result.h"

#include "core/privacy/Settings.h"

#include <QString>
#include <optional>

// The privacy notice shown to visitors: an editable text kept in
// "Informativa.txt" (UTF-8 with its byte-order mark), whose placeholders
// {Sede}, {Titolare}, {Contatto} and {Conservazione} take the desk's settings
// when it is printed.
namespace Notice {

inline constexpr int MaxLength = 5000;

QString Path();

// The text in plain Italian of what the law asks a notice to say.
QString DefaultText();

// The text of the file, the default text when there is none; the reason
// (logged) when the file cannot be read.
Result<QString> Read();
Result<> Write(const QString& text);

// "per 6 mesi", or the purposes' own time when no period is set.
QString RetentionText(int months);
// The text with its placeholders filled from the settings.
QString Filled(const QString& text, const Settings::Values& settings);

} // namespace Notice
