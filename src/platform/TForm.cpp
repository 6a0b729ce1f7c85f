/*
 * Gives screens their gradient, optional fixed size and hooks: FormShow runs after QWidget has
 * handled a showing by the program, and FormClose decides whether a close event is accepted.
 */
#include "TForm.h"

#include "Accessibility.h"
#include "Look.h"
#include "Windows.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    Accessibility::InstallFactory();
}

void TForm::setBackgroundGradient(const QColor& top, const QColor& bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}

void TForm::setFixedLook(const QSize& clientSize)
{
    Windows::SetFixedLook(this, clientSize);
    // Remembered because the position is worked out at each showing, not here.
    m_centred = true;
}

void TForm::showEvent(QShowEvent* event)
{
    if (m_centred && !event->spontaneous())
        Windows::CentreAtShowing(this);
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window visible, with its state untouched.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Look::paintVerticalGradient(painter, rect(), m_top, m_bottom);
}
