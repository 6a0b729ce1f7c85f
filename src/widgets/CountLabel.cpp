/*
 * Dresses a text label like its title and returns a function that changes its text while its right
 * edge stays put.
 */
#include "widgets/CountLabel.h"

#include "widgets/TText.h"

#include <QLabel>

namespace CountLabel {

std::function<void(const QString&)> Attach(TText* label, const QLabel* title)
{
    label->setFont(title->font());
    const QColor colour = title->palette().color(QPalette::WindowText);
    label->setColor(colour);
    QObject::connect(label, &TText::mouseDown, label,
                     [label] { label->setColor(TText::LinkPressed()); });
    QObject::connect(label, &TText::mouseUp, label, [label, colour] { label->setColor(colour); });
    const int right = label->geometry().right();
    return [label, right](const QString& text) {
        label->setText(text);
        label->resize(label->sizeHint().width(), label->height());
        // right() is x + width - 1: with right 149, a new width of 30 puts x at 120.
        label->move(right - label->width() + 1, label->y());
    };
}

} // namespace CountLabel
