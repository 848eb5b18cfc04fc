#include "app/printcommand.h"

#include "addressbook/cardindex.h"
#include "announce/announceselection.h"
#include "announce/announcetextmodel.h"
#include "app/application.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/addressbooksnapshotsource.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PrintCommand", text);
}

// Every row stays one line, and nothing in a value can steer the terminal: tabs, line breaks
// and every other control character print as a space.
QString oneLine(const QString& value)
{
    QString s = value;
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return s;
}

bool isMissing(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// The list file as start-up finds it: the remembered file, else the default path. A remembered
// file that is gone is said (not an error: the default takes its place).
QString currentListFile(const SettingsStore& settings,
                        const std::function<void(const QString&)>& note)
{
    const QString fallback = BirthdayListLocation::defaultPath();
    const QByteArray bookmark = settings.dataForKey(Keys::BirthdayListAlias);
    if (!bookmark.isEmpty())
        if (const auto path = BirthdayListLocation::pathFromBookmarkData(bookmark, nullptr)) {
            if (!isMissing(*path) || *path == fallback)
                return *path;
            note(tr("the birthday list '%1' was not found; using '%2'").arg(*path, fallback));
        }
    return fallback;
}

bool readListFile(QMEvents& store, const QString& path, QMError* error)
{
    if (store.openFilename(path, false, error))
        return true;
    if (!error->is(ErrorDomain::Cocoa, CocoaError::CoderReadCorrupt))
        return false;
    // Not in the current form: perhaps the older one.
    return store.openFilename(path, true, error);
}

bool wantsColour(const PrintOptions& options, std::FILE* out)
{
    if (options.colour)
        return *options.colour;
    const QByteArray term = qgetenv("TERM");
    return ::isatty(::fileno(out)) && !qEnvironmentVariableIsSet("NO_COLOR") && term != "dumb";
}

// The style's colour as a 24-bit foreground; black, the ink of the translucent window, is
// left to the terminal's own foreground so that rows stay readable on dark terminals too.
QByteArray colourStart(RowStyle style, SettingsStore& settings)
{
    const RgbaColor c = rowStyleColor(style, settings);
    const int red = RgbaColor::to8(c.red);
    const int green = RgbaColor::to8(c.green);
    const int blue = RgbaColor::to8(c.blue);
    QByteArray sgr;
    if (rowStyleFont(style, settings).weight >= 600)
        sgr += "1";
    if (red || green || blue) {
        if (!sgr.isEmpty())
            sgr += ';';
        sgr += "38;2;" + QByteArray::number(red) + ';' + QByteArray::number(green) + ';' +
               QByteArray::number(blue);
    }
    return sgr.isEmpty() ? QByteArray() : "\x1b[" + sgr + 'm';
}

// The process ends right after the print and gives all its memory back at once; taking the
// 20,000 people of a large book apart one by one first would only cost time. Builds with
// sanitizers take them apart all the same, so that the teardown stays checked and nothing
// left standing looks like a leak.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool TakesPartsApartAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                   \
    __has_feature(memory_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool TakesPartsApartAtExit = true;
#else
constexpr bool TakesPartsApartAtExit = false;
#endif
#else
constexpr bool TakesPartsApartAtExit = false;
#endif

} // namespace

QStringList PrintCommand::lines(const AnnounceTextModel& model, bool withKind)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        if (withKind)
            cells << model.index(row, 0).data(AnnounceTextModel::StyleNameRole).toString();
        for (int column = 0; column < model.columnCount(); ++column)
            cells << oneLine(model.index(row, column).data(Qt::DisplayRole).toString());
        lines << cells.join(u'\t');
    }
    return lines;
}

int PrintCommand::readEvents(Application& application, std::FILE* err)
{
    int status = 0;
    auto complain = [&](const QString& message) {
        std::fprintf(err, "quillmere: %s\n", qPrintable(oneLine(message)));
        status = 1;
    };

    SettingsStore& settings = application.settings();
    if (!settings.readProblem().isEmpty())
        complain(tr("the settings file '%1' %2; using the defaults")
                     .arg(settings.fileName(), settings.readProblem()));
    const bool withAddressBook = !settings.boolForKey(Keys::IgnoreAddressBook);
    // The same list as start-up makes (the file's birthdays, then the address book's events).
    // Nothing is changed, so the address book is read only for its dates, and on a thread of
    // its own while this one reads the list file.
    QMEvents& store = application.events();
    if (withAddressBook)
        if (AddressBookSnapshotSource* snapshot = application.addressBookSnapshot())
            snapshot->readAhead();
    const QString path = currentListFile(settings, [&](const QString& message) {
        std::fprintf(err, "quillmere: %s\n", qPrintable(oneLine(message)));
    });
    bool opened = false;
    // Only a list that is not there at all is quiet (a first run); a folder that cannot be
    // looked into is as unreadable as the file.
    if (!isMissing(path)) {
        QMError error;
        opened = readListFile(store, path, &error);
        if (!opened)
            complain(
                tr("cannot read the birthday list '%1': %2").arg(path, error.localizedDescription));
    }
    if (withAddressBook) {
        if (!opened) // a successful read has added them already
            store.addBirthdaysFromAddressBookSilent();
        for (const QString& problem : application.addressBookSnapshot()->readProblems())
            complain(tr("cannot read the address book: %1").arg(problem));
    }
    return status;
}

int PrintCommand::run(const PrintOptions& options, std::FILE* out, std::FILE* err)
{
    auto application = std::make_unique<Application>(
        Application::headlessParts(options.useIndex ? CardIndex::standardPath() : QString()));
    Defaults::registerDefaults(application->settings());
    const int status = run(*application, options, out, err);
    if (!TakesPartsApartAtExit)
        static_cast<void>(application.release()); // the exit frees it
    return status;
}

int PrintCommand::run(Application& application, const PrintOptions& options, std::FILE* out,
                      std::FILE* err)
{
    const int status = readEvents(application, err);
    SettingsStore& settings = application.settings();
    const QMEvents& store = application.events();

    AnnounceTextModel model(settings);
    model.makeColumns(AnnounceSelection::birthdaysToAnnounce(
        store, QMEvent::currentDateComponents(), settings.dateForKey(Keys::LastLaunch)));

    const bool colour = wantsColour(options, out);
    const QStringList text = lines(model, options.withKind);
    for (int row = 0; row < text.size(); ++row) {
        const QByteArray line = text.at(row).toUtf8();
        const QByteArray start =
            colour ? colourStart(
                         RowStyle(model.index(row, 0).data(AnnounceTextModel::StyleRole).toInt()),
                         settings)
                   : QByteArray();
        std::fprintf(out, "%s%s%s\n", start.constData(), line.constData(),
                     start.isEmpty() ? "" : "\x1b[0m");
    }
    std::fflush(out);
    return status;
}
