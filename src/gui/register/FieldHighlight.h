#pragma once

#include <QColor>

class QLineEdit;

// The look of the edit fields of the entry and exit windows: alice blue at
// rest, yellow while the field holds the focus, always a sky-blue border
// around the whole field. Clicks reach the field as usual.
namespace FieldHighlight {

inline const QColor AliceBlue = QColor::fromRgba(0xFFF0F8FF);
inline const QColor Yellow = QColor::fromRgba(0xFFFFFF00);
inline const QColor SkyBlue = QColor::fromRgba(0xFF87CEEB);

void Apply(QLineEdit* field, const QColor& fill);

// The highlight as the field's focus asks for it: yellow on entering, alice
// blue on leaving. A field that only rests (the date) is not attached.
void Attach(QLineEdit* field);

// The fill that Apply last gave the field.
QColor Fill(const QLineEdit* field);

} // namespace FieldHighlight
