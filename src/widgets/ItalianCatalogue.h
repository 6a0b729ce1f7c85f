#pragma once

#include <QTranslator>

// The Italian texts that Qt's own catalogue lacks in the dialogs the program
// shows (the print dialog and its printer properties). Installed after Qt's
// catalogue, so that it is asked first.
class ItalianCatalogue : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};
