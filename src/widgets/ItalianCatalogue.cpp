/*
 * Looks up a fixed table of Italian texts by Qt context and English source, and answers with a
 * null string for whatever the table lacks, so that Qt goes on to the translators installed
 * earlier.
 */
#include "widgets/ItalianCatalogue.h"

#include <cstring>

namespace {

struct Entry
{
    const char* context;
    const char* source;
    const char* italian;
};

// The source texts are keys compared byte for byte: one changed comma or space and the entry is no
// longer found. A %1 must stay in the Italian too, because the caller fills it in after
// translation.
const Entry Entries[] = {
    {"QPrintDialog", "Invalid Pages Definition", "Definizione delle pagine non valida"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to "
     "define ranges and make sure ranges do not intersect with each other.",
     "%1 non segue la sintassi corretta. Usare ',' per separare intervalli e pagine, '-' per "
     "indicare gli intervalli, e accertarsi che gli intervalli non si sovrappongano."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Conflitto nelle impostazioni fronte/retro"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Le impostazioni fronte/retro sono in conflitto. Si desidera correggerle?"},
    {"QPrintPropertiesWidget", "Advanced", "Avanzate"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Alcune opzioni sono in conflitto: correggerle."},
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
     "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indicare pagine o intervalli separati da virgole. Un intervallo si indica con due numeri "
     "separati da un trattino. Ad esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte/retro"},
    {"QPrintSettingsOutput", "Off", "Disattivata"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
};

} // namespace

QString ItalianCatalogue::translate(const char* context, const char* sourceText,
                                    const char* disambiguation, int) const
{
    // The entries carry no disambiguation, so a request with a non-empty one is declined rather
    // than given a text meant for another use. The null checks also keep strcmp from reading a
    // null pointer.
    if (!context || !sourceText || (disambiguation && *disambiguation))
        return {};
    // Context and source must both match: "Pages" is translated for QPrintSettingsOutput but not
    // for QPrintDialog.
    for (const Entry& entry : Entries)
        if (std::strcmp(entry.context, context) == 0 && std::strcmp(entry.source, sourceText) == 0)
            return QString::fromUtf8(entry.italian);
    return {};
}
