#pragma once

#include "widgets/TWindow.h"

#include <QDialog>

// A dialog: made for one opening, shown modally over its owner, destroyed when
// it closes (see Navigation::OpenDialog). Fixed client size, no title-bar buttons,
// centred on the screen, a vertical gradient behind its controls.
class TDialog : public TWindow<QDialog>
{
    Q_OBJECT

public:
    explicit TDialog(QWidget* owner);

    // Centred on the owner instead of the screen.
    void setCentredOnOwner(bool onOwner) { m_onOwner = onOwner; }

protected:
    const QWidget* centreOn() const override;

private:
    bool m_onOwner = false;
};
