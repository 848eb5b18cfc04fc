/*
 * Carries a signal from its handler to the event loop: onSignal() writes the number as one byte,
 * and the constructor's notifier reads it and emits terminationRequested() for each byte. The pipe
 * belongs to the process, as a handler has no object to reach; -1 marks it as not made.
 */
#include "app/terminationsignals.h"

#include "platform/logging.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int pipeEnds[2] = {-1, -1};
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int number)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const char byte = char(number);
    // Async-signal-safe; a full pipe already holds a request to quit.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}
} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (pipeEnds[0] >= 0)
        return; // one owner per process
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcApp) << "TerminationSignals: Could not make a pipe:" << strerror(errno);
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        ssize_t n;
        // Reads until the pipe is empty; being non-blocking, it then returns -1 instead of
        // waiting.
        while ((n = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                Q_EMIT terminationRequested(int(bytes[i]));
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : Signals)
        ::sigaction(number, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Handlers go first, so that none writes to a closed descriptor.
    for (int number : Signals)
        ::signal(number, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}
