#include "widgets/Accessibility.h"

#include "widgets/TForm.h"
#include "widgets/THiddenLabel.h"
#include "widgets/TImage.h"
#include "widgets/TPasswordEdit.h"
#include "widgets/TText.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <type_traits>

namespace {

// A picture (TImage) or a text (TText) that reacts to clicks: a button or a
// link a screen reader can press. One that nothing listens to stays a picture
// or a plain text.
template <class Clickable> class ClickableAccessible : public QAccessibleWidget
{
public:
    ClickableAccessible(Clickable* control, QAccessible::Role active, QAccessible::Role passive)
        : QAccessibleWidget(control, active), m_active(active), m_passive(passive)
    {}

    QAccessible::Role role() const override
    {
        if (!control()->reactsToClick())
            return m_passive;
        if constexpr (std::is_same_v<Clickable, TImage>) {
            if (control()->isLink())
                return QAccessible::Link;
        }
        return m_active;
    }

    QString text(QAccessible::Text t) const override
    {
        if constexpr (std::is_base_of_v<QLabel, Clickable>) {
            if (t == QAccessible::Name && control()->accessibleName().isEmpty())
                return control()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (control()->reactsToClick())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!control()->reactsToClick() || !reachable())
            return;
        // The press arrives as a call over the accessibility bus that waits
        // for its answer; a dialog opened by the click must not hold it up.
        Clickable* target = control();
        QMetaObject::invokeMethod(
            target, [target] { target->click(); }, Qt::QueuedConnection);
    }

private:
    Clickable* control() const { return static_cast<Clickable*>(widget()); }

    // Where the mouse could not click, a press does nothing either.
    bool reachable() const
    {
        QWidget* w = widget();
        if (!w->isVisible() || !w->isEnabled())
            return false;
        const QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == w->window() || modal->isAncestorOf(w);
    }

    QAccessible::Role m_active;
    QAccessible::Role m_passive;
};

class HiddenLabelAccessible : public QAccessibleWidget
{
public:
    explicit HiddenLabelAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
};

// Offers no text interface on purpose: Qt's line edit sends the characters
// typed, masked or not, with its text events, and a bridge passes on the text
// events only of objects that have one.
class PasswordAccessible : public QAccessibleWidget
{
public:
    explicit PasswordAccessible(TPasswordEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString(edit()->text().size(), QLatin1Char('*'));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.passwordEdit = true;
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        return s;
    }

private:
    TPasswordEdit* edit() const { return static_cast<TPasswordEdit*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // A screen is a plain widget to Qt, which would make it a nameless pane.
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(static_cast<TForm*>(object), QAccessible::Window);
    if (className == QLatin1String("TImage"))
        return new ClickableAccessible<TImage>(static_cast<TImage*>(object), QAccessible::Button,
                                               QAccessible::Graphic);
    if (className == QLatin1String("TText"))
        return new ClickableAccessible<TText>(static_cast<TText*>(object), QAccessible::Link,
                                              QAccessible::StaticText);
    if (className == QLatin1String("THiddenLabel"))
        return new HiddenLabelAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("TPasswordEdit"))
        return new PasswordAccessible(static_cast<TPasswordEdit*>(object));
    return nullptr;
}

} // namespace

namespace Accessibility {

void InstallFactory()
{
    // Qt keeps one copy however often it is installed.
    QAccessible::installFactory(&Factory);
}

} // namespace Accessibility
