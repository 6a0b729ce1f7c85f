/*
 * Builds the message boxes, shows them and turns the button pressed into an answer. The public
 * calls that show a box go through run(), which either records it and takes a prepared answer, or
 * builds it with Box() and waits for the user. The interception is one state shared by the whole
 * program, so prepared answers are used in the order they were queued, whoever opens the box.
 */
#include "widgets/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Answers and choices are separate queues: a confirmation takes from the first, a choice from the
// second, and neither uses up the other's.
struct Interception
{
    bool on = false;
    QList<QMessageBox::StandardButton> answers;
    QList<int> choices;
    QList<MsgBox::Shown> shown;
};

Interception& interception()
{
    static Interception i;
    return i;
}

// The box's answer: a standard button, or the index of a choice's button.
int run(MsgBox::Kind kind, const QString& text, const QStringList& choices = {},
        bool noByDefault = false)
{
    Interception& seam = interception();
    if (seam.on) {
        seam.shown.append({kind, text, choices, noByDefault});
        // With nothing queued the last button counts as pressed: of three choices, index 2.
        if (kind == MsgBox::Kind::Choice)
            return seam.choices.isEmpty() ? int(choices.size()) - 1 : seam.choices.takeFirst();
        if (kind != MsgBox::Kind::Confirmation)
            return QMessageBox::Ok;
        // An empty queue means No even for a box whose Enter means Yes.
        return seam.answers.isEmpty() ? QMessageBox::No : seam.answers.takeFirst();
    }

    // Taken before the box opens, as the box becomes the active window itself. It may be null, and
    // then the box has no parent.
    QWidget* window = QApplication::activeWindow();
    const std::unique_ptr<QMessageBox> shown =
        MsgBox::Box(kind, text, choices, noByDefault, window);
    QMessageBox& box = *shown;
    int answer = box.exec();
    if (kind == MsgBox::Kind::Choice) {
        // A platform may have given the buttons mnemonics of its own.
        const QAbstractButton* pressed = box.clickedButton();
        // For buttons added by text, the value of exec() is not their index, so the position is
        // looked up by text: with choices A, B, C, pressing B gives 1.
        answer = pressed ? int(choices.indexOf(pressed->text().remove(QLatin1Char('&')))) : -1;
        // No button or no matching text counts as the last choice, the one that cancels.
        if (answer < 0)
            answer = int(choices.size()) - 1;
    }
    // The window behind the box gets its activation back, and with it the
    // focus, also where no window manager would give it back.
    if (window && window->isVisible())
        window->activateWindow();
    return answer;
}

} // namespace

// The caller owns the box even when it has a parent: deleting it first also removes it from the
// parent's children.
std::unique_ptr<QMessageBox> MsgBox::Box(Kind kind, const QString& text, const QStringList& choices,
                                         bool noByDefault, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QStringLiteral("Accolix"));
    box->setText(text);
    // Plain text shows characters such as < as they are, where Qt might otherwise take the message
    // for markup.
    box->setTextFormat(Qt::PlainText);
    switch (kind) {
    case Kind::Plain:
        box->setIcon(QMessageBox::NoIcon);
        // The empty place of the icon is no label to a screen reader.
        if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            icon->hide();
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Warning:
        box->setIcon(QMessageBox::Warning);
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Ok);
        break;
    case Kind::Confirmation:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(noByDefault ? QMessageBox::No : QMessageBox::Yes);
        break;
    case Kind::Choice:
        box->setIcon(QMessageBox::Question);
        for (qsizetype i = 0; i < choices.size(); ++i) {
            QPushButton* button =
                box->addButton(choices[i], i + 1 == choices.size() ? QMessageBox::RejectRole
                                                                   : QMessageBox::AcceptRole);
            // The last button is both default and escape button, so neither Enter nor Escape can
            // pick one of the other choices by accident.
            if (i + 1 == choices.size()) {
                box->setDefaultButton(button);
                box->setEscapeButton(button);
            }
        }
        break;
    }
    return box;
}

void MsgBox::Show(const QString& text)
{
    run(Kind::Plain, text);
}

void MsgBox::ShowFailure(const Result<>& result)
{
    if (!result)
        Show(result.reason());
}

void MsgBox::Warning(const QString& text)
{
    run(Kind::Warning, text);
}

bool MsgBox::Confirm(const QString& text, Default byDefault)
{
    // Only Yes counts as agreement; closing the box with Escape gives No.
    return run(Kind::Confirmation, text, {}, byDefault == Default::No) == QMessageBox::Yes;
}

int MsgBox::Choose(const QString& text, const QStringList& buttons)
{
    return run(Kind::Choice, text, buttons);
}

void MsgBox::interceptForTests(bool on)
{
    // The whole state is replaced, when switching on as well as off, so answers must be queued
    // after this call or they are lost.
    interception() = Interception{};
    interception().on = on;
}

void MsgBox::setNextAnswerForTests(QMessageBox::StandardButton answer)
{
    interception().answers.append(answer);
}

void MsgBox::setNextChoiceForTests(int index)
{
    interception().choices.append(index);
}

QList<MsgBox::Shown> MsgBox::takeShownForTests()
{
    // Empties the record but leaves the interception on and the queued answers in place.
    return std::exchange(interception().shown, {});
}
