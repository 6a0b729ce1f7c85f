#pragma once

// Qt's own texts (standard buttons, print dialog) in Italian. Must run before
// the first widget is created.
namespace Translations {
void InstallItalian();
}
