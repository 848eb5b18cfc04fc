/*
 * Gives a test its own settings file, a fixed clock and a captured log, each tied to the life of
 * an object. The clock and the log handler belong to the whole process, so their objects affect
 * code that never sees them. dropPermissionOverride() stands apart: nothing here restores what it
 * gives up.
 */
#include "testenvironment.h"

#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "settings/defaults.h"

#include <QFile>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

NotificationCenter& testHub()
{
    static NotificationCenter hub;
    return hub;
}

// m_dir is declared before m_store, so the folder exists when the store gets its path and is
// removed only after the store is gone.
ScopedSettings::ScopedSettings(bool registerDefaults)
    : m_store(std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Quillmere.conf"))))
{
    if (registerDefaults)
        Defaults::registerDefaults(*m_store);
}

ScopedSettings::~ScopedSettings() = default;

QString ScopedSettings::path() const
{
    return m_dir.filePath(QStringLiteral("Quillmere.conf"));
}

QString ScopedSettings::fileText() const
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

ScopedClock::ScopedClock(const QDateTime& now, const QTimeZone& localZone)
{
    Clock::setLocalTimeZone(localZone);
    Clock::setFixedNow(now);
}

// Noon stays clear of midnight when converted: 12:00 at UTC+2 is 10:00 UTC, the same day.
ScopedClock::ScopedClock(const QDate& today, const QTimeZone& localZone)
    : ScopedClock(QDateTime(today, QTime(12, 0), localZone), localZone)
{
}

ScopedClock::~ScopedClock()
{
    Clock::reset();
}

void ScopedClock::set(const QDateTime& now)
{
    Clock::setFixedNow(now);
}

namespace {
// A message handler is a plain function without an object, so the lines live in a static that all
// LogCapture objects share.
QStringList& captured()
{
    static QStringList lines;
    return lines;
}
QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured().append(message);
}
} // namespace

LogCapture::LogCapture()
{
    captured().clear();
    // There is one slot for the previous handler, so captures must not overlap: a second would
    // store capture() itself here.
    previousHandler() = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler());
}

QStringList LogCapture::lines() const
{
    return captured();
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : captured())
        if (line.contains(text))
            return true;
    return false;
}

void LogCapture::clear()
{
    captured().clear();
}

bool dropPermissionOverride()
{
    // Other users are taken to have no override, so nothing is dropped or probed for them.
    if (::geteuid() != 0)
        return true;
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    // The bounding set is what programs started from here can have again.
    for (const int cap : caps)
        ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    // Pid 0 means the calling thread; threads it starts later inherit the result.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // The present sets are read first so that clearing two bits leaves the other capabilities as
    // they were.
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : caps) {
        // The sets are split into 32-bit words: CAP_DAC_OVERRIDE is 1, so it is the bit of value 2
        // in word 0.
        const quint32 bit = quint32(1) << (cap % 32);
        data[cap / 32].effective &= ~bit;
        // A capability left in the permitted set could be made effective again.
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    if (::syscall(SYS_capset, &header, data) != 0)
        return false;
    // Proof, not hope: a file without any permission must not open now.
    QTemporaryDir dir;
    const QByteArray probe = QFile::encodeName(dir.filePath(QStringLiteral("probe")));
    // Mode 0 does not hinder this call, as it counts only for later opens.
    const int created = ::open(probe.constData(), O_CREAT | O_WRONLY, 0);
    if (created < 0)
        return false;
    ::close(created);
    const int fd = ::open(probe.constData(), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return true;
}
