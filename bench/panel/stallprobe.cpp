/*
 * Finds stalls by how late a repeating timer fires. Each firing closes one gap, in wall time and
 * in processor time, and opens the next, so a gap still open when the maxima are read is not in
 * them. The waiting helpers run the event loop that the timer depends on.
 */
#include "stallprobe.h"

#include <QApplication>

#include <algorithm>
#include <ctime>

CStallProbe::CStallProbe(QObject* pParent) : QObject(pParent)
{
    // Qt's default coarse timers may shift a firing by some percent of the interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CStallProbe::Tick);
}

// The clock is that of the calling thread, so Start and Tick must run on the same one.
double CStallProbe::ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void CStallProbe::Start()
{
    m_dLongestMs = 0;
    m_dBusiestMs = 0;
    m_since.start();
    m_dCpuSince = ThreadCpuMs();
    m_timer.start();
}

void CStallProbe::Tick()
{
    const double dCpu = ThreadCpuMs();
    m_dLongestMs = std::max(m_dLongestMs, double(m_since.nsecsElapsed()) / 1e6);
    m_dBusiestMs = std::max(m_dBusiestMs, dCpu - m_dCpuSince);
    m_since.restart();
    m_dCpuSince = dCpu;
}

bool WaitFor(const std::function<bool()>& done)
{
    QTimer wake;
    wake.start(CStallProbe::kTickMs);
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The limit is tested between batches of events, so one long handler can overrun it.
        if (timer.elapsed() > 60000)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Settle(int nMs)
{
    QElapsedTimer timer;
    timer.start();
    WaitFor([&] { return timer.elapsed() >= nMs; });
}
