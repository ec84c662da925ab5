#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace gui {

// The system's requests to end the program (SIGTERM, SIGHUP, SIGINT where the platform has signals),
// delivered in the event loop: the handler itself only writes the signal's number into a pipe, the one
// thing a signal handler may safely do. One object at a time; while it lives, these signals no longer end
// the process by themselves.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void received(int signal);

private:
    void readPipe();

    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace gui
