/*
 * Gives dialogs their fixed look, gradient and opening order: a showing by the program centres the
 * window, hands the event to QDialog and then runs FormShow.
 */
#include "TDialog.h"

#include "Look.h"
#include "Windows.h"

#include <QPainter>
#include <QShowEvent>

TDialog::TDialog(QWidget* owner) : QDialog(owner) {}

void TDialog::setFixedLook(const QSize& clientSize)
{
    Windows::SetFixedLook(this, clientSize);
}

void TDialog::setBackgroundGradient(const QColor& top, const QColor& bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void TDialog::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, as when a minimised window is restored; they
    // neither move the dialog nor run FormShow again.
    if (!event->spontaneous())
        Windows::CentreAtShowing(this,
                                 m_onOwner && parentWidget() ? parentWidget()->window() : nullptr);
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Look::paintVerticalGradient(painter, rect(), m_top, m_bottom);
}
