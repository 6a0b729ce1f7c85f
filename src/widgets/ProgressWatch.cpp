/*
 * A repeating timer drives the watch: Start stores the callbacks and arms it, and each tick reads
 * the state, moves the bar and passes on to the callbacks. A finished state does not end the
 * ticks, so finished would be called again at the next one unless Stop has been called.
 */
#include "widgets/ProgressWatch.h"

#include "core/io/Clock.h"

#include <QProgressBar>
#include <QPushButton>

namespace {

// Work that lasts longer than this shows its progress and can be stopped.
constexpr qint64 ProgressAfterMs = 500;
// How often the window looks at the running work.
constexpr int LookEveryMs = 20;

} // namespace

ProgressWatch::ProgressWatch(QProgressBar* bar, QPushButton* cancel, QObject* parent)
    : QObject(parent), m_bar(bar), m_cancel(cancel)
{
    connect(&m_timer, &QTimer::timeout, this, &ProgressWatch::Look);
}

void ProgressWatch::Start(qint64 total, std::function<State()> look, std::function<void()> glanced,
                          std::function<void()> finished)
{
    m_look = std::move(look);
    m_glanced = std::move(glanced);
    m_finished = std::move(finished);
    m_started = Clock::now();
    // A total of 0 makes the range 0 to 0, which Qt draws as a busy indicator.
    m_bar->setRange(0, int(total));
    m_bar->setValue(0);
    m_timer.start(LookEveryMs);
}

void ProgressWatch::Stop()
{
    m_timer.stop();
    m_bar->hide();
    m_cancel->hide();
}

void ProgressWatch::Look()
{
    if (!m_bar->isVisible() && m_started.msecsTo(Clock::now()) >= ProgressAfterMs) {
        m_bar->show();
        m_cancel->show();
        m_cancel->setFocus();
    }
    const State state = m_look();
    m_bar->setValue(int(state.done));
    if (m_glanced)
        m_glanced();
    if (state.finished)
        m_finished();
}
