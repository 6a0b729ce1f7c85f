#pragma once

#include "widgets/TDialog.h"

#include <QList>
#include <QStringList>
#include <memory>

class QLabel;
class RollCall;
class TText;
class TodayRegister;

namespace Ui {
class TfrmPresenti;
}

// The visitors still inside: the open visit lines of today's register, the
// evacuation list printed from them, and the way back to a visitor's line.
class TfrmPresenti : public TDialog
{
    Q_OBJECT

public:
    // Shows the open lines of lines and the roll call under way in call;
    // both outlive the window.
    TfrmPresenti(const TodayRegister& lines, RollCall& call, QWidget* parent);
    ~TfrmPresenti() override;

    // "Presenti: N" on label, kept up to date with every change of the list;
    // the label takes the title's font and colour and keeps its right edge.
    static void ShowCount(TText* label, const QLabel* title, const TodayRegister& lines);
    // Tells the user, once, that the roll call under way could not be written.
    static void TellUnsaved(RollCall& call);
    // What "Appello" asks, and its answers: a drill, an emergency, or none.
    static QString KindQuestion();
    static QStringList KindAnswers();

    // The row of today's list whose visitor was chosen, once accepted, and
    // whether it was chosen for "Registra uscita".
    int ChosenRow() const { return m_chosenRow; }
    bool ExitChosen() const { return m_exitChosen; }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnUscitaClick();
    void btnAppelloClick();
    void btnStampaClick();
    void btnChiudiClick();
    void lstPresentiDblClick();
    // The list of those present, or the roll call under way.
    void Fill();
    void FillRollCall();
    void tblAppelloItemChanged(int row, int column);

    std::unique_ptr<Ui::TfrmPresenti> ui;
    const TodayRegister& m_register;
    RollCall& m_call;
    int m_chosenRow = -1;
    bool m_exitChosen = false;
    // The open lines shown, and where each stands in today's list.
    QStringList m_lines;
    QList<qsizetype> m_rows;
};
