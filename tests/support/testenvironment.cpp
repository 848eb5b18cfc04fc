#include "testenvironment.h"

#include "platform/clock.h"
#include "settings/defaults.h"

#include <QFile>

ScopedSettings::ScopedSettings(bool registerDefaults)
{
    auto store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("Quillmere.conf")));
    m_previous = SettingsStore::installStandard(std::move(store));
    if (registerDefaults)
        Defaults::registerDefaults();
}

ScopedSettings::~ScopedSettings()
{
    SettingsStore::installStandard(std::move(m_previous));
}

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
