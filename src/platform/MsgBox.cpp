/*
 * Puts all the boxes through run(), which either shows a modal box and waits, or, while
 * interception is on, records the call and answers at once. The interception is a single object
 * for the whole process, shared by run() and the functions for tests.
 */
#include "MsgBox.h"

#include <QApplication>
#include <QLabel>

namespace {

struct Interception
{
    bool on = false;
    QList<QMessageBox::StandardButton> answers;
    QList<MsgBox::Shown> shown;
};

Interception& interception()
{
    static Interception i;
    return i;
}

QMessageBox::StandardButton run(MsgBox::Kind kind, const QString& text,
                                MsgBox::Preset preset = MsgBox::Preset::Yes)
{
    Interception& seam = interception();
    if (seam.on) {
        // Recorded before the answer is chosen, so boxes with nothing to decide are listed too.
        seam.shown.append({kind, text, preset == MsgBox::Preset::No});
        if (kind != MsgBox::Kind::Confirmation)
            return QMessageBox::Ok;
        // Only confirmations use up the queued answers, oldest first.
        return seam.answers.isEmpty() ? QMessageBox::No : seam.answers.takeFirst();
    }

    QWidget* window = QApplication::activeWindow();
    QMessageBox box(window);
    box.setWindowTitle(QStringLiteral("Accolix"));
    box.setText(text);
    // Keeps Qt from reading characters such as "<" in the text as markup.
    box.setTextFormat(Qt::PlainText);
    switch (kind) {
    case MsgBox::Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        // The empty place of the icon is no label to a screen reader.
        if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            icon->hide();
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgBox::Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgBox::Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(preset == MsgBox::Preset::No ? QMessageBox::No : QMessageBox::Yes);
        break;
    }
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    // The window behind the box gets its activation back, and with it the
    // focus, also where no window manager would give it back.
    if (window && window->isVisible())
        window->activateWindow();
    return answer;
}

} // namespace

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

// Any outcome other than Yes counts as a refusal.
bool MsgBox::Confirm(const QString& text, Preset preset)
{
    return run(Kind::Confirmation, text, preset) == QMessageBox::Yes;
}

// Switching either way starts from an empty state, so answers must be queued after this call, and
// boxes not yet taken are lost.
void MsgBox::interceptForTests(bool on)
{
    interception() = Interception{};
    interception().on = on;
}

void MsgBox::setNextAnswerForTests(QMessageBox::StandardButton answer)
{
    interception().answers.append(answer);
}

// Hands over the list and empties it, so a second call returns only the boxes that came in
// between.
QList<MsgBox::Shown> MsgBox::takeShownForTests()
{
    return std::exchange(interception().shown, {});
}
