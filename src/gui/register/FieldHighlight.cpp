/*
 * Paints an edit field through its style sheet and keeps the fill in a dynamic property of the
 * field, so that Fill can answer without reading the sheet. An event filter owned by the field
 * repaints it as the focus comes and goes.
 */
#include "gui/register/FieldHighlight.h"

#include <QEvent>
#include <QLineEdit>

namespace {

const char* const FillProperty = "highlightFill";

QString css(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

class FocusWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A field being destroyed is no longer a QLineEdit when it loses the focus.
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field)
            return false;
        if (event->type() == QEvent::FocusIn)
            FieldHighlight::Apply(field, FieldHighlight::Yellow);
        else if (event->type() == QEvent::FocusOut)
            FieldHighlight::Apply(field, FieldHighlight::AliceBlue);
        // The event is only observed; true here would keep the field from handling its own focus
        // change.
        return false;
    }
};

} // namespace

namespace FieldHighlight {

void Apply(QLineEdit* field, const QColor& fill)
{
    // A field not painted yet gives an invalid colour, unlike any valid fill, so the first call
    // gets past this test.
    if (Fill(field) == fill)
        return;
    field->setProperty(FillProperty, fill);
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; }")
                             .arg(css(fill), css(SkyBlue)));
}

void Attach(QLineEdit* field)
{
    field->installEventFilter(new FocusWatcher(field));
}

QColor Fill(const QLineEdit* field)
{
    return field->property(FillProperty).value<QColor>();
}

} // namespace FieldHighlight
