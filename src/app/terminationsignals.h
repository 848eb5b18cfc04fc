#pragma once

// Turns SIGTERM and SIGINT into a Qt signal on the main thread: the handler only writes a byte
// into a pipe, a socket notifier reads it in the event loop. So a signal asks to quit through
// the same path as the Quit command instead of ending the process on the spot.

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
