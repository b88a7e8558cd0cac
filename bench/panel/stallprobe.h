#pragma once
// How long the GUI thread was kept from its event loop: a timer meant to
// fire every 10 ms notes the longest gap between two of its firings. A
// gap of 10 ms is an idle loop; anything longer is time the window could
// not answer the user. On a machine shared with other work a gap may also
// be time the thread waited for a core; the processor time the thread
// itself spent in a gap tells the two apart.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class CStallProbe : public QObject {
public:
    static constexpr int kTickMs = 10;

    explicit CStallProbe(QObject* pParent = nullptr);

    // Starts (again) from no gap seen.
    void Start();
    void Stop() { m_timer.stop(); }
    // The longest gap between two firings since Start, in ms.
    double LongestMs() const { return m_dLongestMs; }
    // The most processor time the GUI thread spent within one gap, in ms.
    double BusiestMs() const { return m_dBusiestMs; }

private:
    void Tick();
    static double ThreadCpuMs();

    QTimer m_timer;
    QElapsedTimer m_since;
    double m_dCpuSince = 0;
    double m_dLongestMs = 0;
    double m_dBusiestMs = 0;
};

// Runs the event loop until done() or 60 s; false on the time limit. The
// loop sleeps while there is nothing to do (a timer wakes it at least every
// 10 ms), so that it leaves the cores to the work measured.
bool WaitFor(const std::function<bool()>& done);
// Keeps the event loop running for nMs (what a reset leaves to paint).
void Settle(int nMs);
