#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

class QProgressBar;
class QPushButton;

// A window's look at work running on a thread of its own: a glance every
// 20 ms; once the work has lasted half a second its progress bar and its
// cancel button show, and the cancel button takes the focus.
class ProgressWatch : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        qint64 done = 0;
        bool finished = false;
    };

    ProgressWatch(QProgressBar* bar, QPushButton* cancel, QObject* parent);

    // Watches work of total steps: look tells where it stands, glanced runs
    // after each look, finished once the work says it is finished.
    void Start(qint64 total, std::function<State()> look, std::function<void()> glanced,
               std::function<void()> finished);
    // No more looks; the progress bar and the cancel button go.
    void Stop();
    // Looks are still to come.
    bool Watching() const { return m_timer.isActive(); }

private:
    void Look();

    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QTimer m_timer;
    QDateTime m_started;
    std::function<State()> m_look;
    std::function<void()> m_glanced;
    std::function<void()> m_finished;
};
