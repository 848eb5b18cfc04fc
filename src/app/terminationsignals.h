#pragma once

// Turns SIGTERM, SIGHUP (the terminal closed) and SIGINT into a Qt signal on the main thread:
// the handler only writes a byte into a pipe, a socket notifier reads it in the event loop. So
// a signal ends the program through its own end, which saves, instead of on the spot. SIGXFSZ
// is ignored: past the file size limit a write then fails (EFBIG) and is reported, where the
// signal would end the program in the middle of a save.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; they are put back to the default when this object dies.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
};
