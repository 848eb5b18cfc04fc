/*
 * Looks through the configuration files and data folders of several contact programs and gathers
 * the address books they point to in one DiscoveryResult. discover() runs the built-in finders in
 * a fixed order, adds what the context's own finders return and removes repeats last, so the order
 * decides whose entry survives for a shared place. An absent configuration ends its finder
 * silently, while one that cannot be read or parsed leaves a line in the problems. Home folder and
 * variables come from the DiscoveryContext; ofThisUser() fills one from the process.
 */
#include "addressbook/contactdiscovery.h"

#include "addressbook/configtext.h"
#include "addressbook/vcardsources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ContactDiscovery", text);
}

void addProblem(DiscoveryResult* result, const QString& file, const QString& why)
{
    // Both texts go in with a single arg() call, so a "%2" within the file name is not replaced.
    result->problems.append(QStringLiteral("'%1': %2").arg(file, why));
}

// The file's bytes, or nothing when it is absent; a file that is there but cannot be read is
// a problem.
std::optional<QByteArray> readConfig(const QString& path, DiscoveryResult* result)
{
    QFile file(path);
    // Tested before opening, so that an absent file, or a folder of that name, stays silent and
    // only a real file that fails to open is reported.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        addProblem(result, path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QList<ConfigText::Section>> readIni(const QString& path,
                                                  const ConfigText::IniForm& form,
                                                  DiscoveryResult* result)
{
    const std::optional<QByteArray> bytes = readConfig(path, result);
    // Nothing is returned both for an absent file and for a reported one. Callers can simply stop,
    // as any problem is already recorded.
    if (!bytes)
        return std::nullopt;
    QString error;
    auto sections = ConfigText::parseIni(*bytes, form, &error);
    if (!sections)
        addProblem(result, path, error);
    return sections;
}

void add(DiscoveryResult* result, DiscoveredSource source)
{
    result->sources.append(std::move(source));
}

QStringList subfolders(const QString& folder)
{
    // Sorted by name, which keeps the order of the sources stable between runs. Hidden folders are
    // left out, since QDir::Hidden is not asked for.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool holdsCards(const QString& folder)
{
    return !VCardSources::cardFilesIn(folder).isEmpty();
}

// A vdir collection's own name: its "displayname" file, as vdirsyncer keeps it.
QString collectionName(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("displayname")));
    if (file.open(QIODevice::ReadOnly))
        if (const QString name = QString::fromUtf8(file.readAll()).trimmed(); !name.isEmpty())
            return name;
    // Reached when the file is missing, cannot be opened or holds nothing but white space.
    return QFileInfo(folder).fileName();
}

// The sources of one filesystem storage: the folder itself when it holds cards (a storage
// without collections), then each collection below it.
void addVdir(const QString& path, DiscoveryResult* result)
{
    if (!QFileInfo(path).isDir())
        return;
    // The top folder has to hold cards to be listed; otherwise a storage that merely contains
    // collections would show up as an address book itself.
    if (holdsCards(path))
        add(result, {path, LocationKind::VCardFolder, collectionName(path),
                     QStringLiteral("vdirsyncer"), {}});
    // Collections are listed by their folder name alone, so one that is still empty is offered
    // too.
    for (const QString& sub : subfolders(path)) {
        if (!VCardSources::isCollectionFolderName(sub))
            continue;
        const QString folder = QDir(path).filePath(sub);
        add(result, {folder, LocationKind::VCardFolder, collectionName(folder),
                     QStringLiteral("vdirsyncer"), {}});
    }
}

// The values of a vdirsyncer section, each a JSON value; false when one is not.
bool jsonValues(const ConfigText::Section& section, QHash<QString, QJsonValue>* values,
                QString* error)
{
    for (const auto& [key, text] : section.values) {
        QJsonParseError parseError;
        // The brackets make any single value a document that can be parsed: "~/c" becomes ["~/c"],
        // and a bare text or number need not stand at the top level.
        const QJsonDocument doc =
            QJsonDocument::fromJson("[" + text.toUtf8() + "]", &parseError);
        // The size test catches what parses but is not one value: an empty text gives an array of
        // 0, and 1, 2 gives an array of 2. The message names the line of the section's header,
        // because a Section keeps no line for its single values.
        if (parseError.error != QJsonParseError::NoError || doc.array().size() != 1) {
            *error = QStringLiteral("line %1: the value of '%2' is not a JSON value")
                         .arg(section.line)
                         .arg(key);
            return false;
        }
        values->insert(key, doc.array().first());
    }
    return true;
}

QString vdirsyncerConfigPath(const DiscoveryContext& c)
{
    // A path set here is final: if no file is there, the two usual places are not tried.
    if (const QString set = c.environment.value(QStringLiteral("VDIRSYNCER_CONFIG")); !set.isEmpty())
        return ConfigText::expandPath(set, c.home, c.environment);
    // The folder in the home directory goes before the one in configHome(), but only when its file
    // exists.
    const QString old = QDir(c.home).filePath(QStringLiteral(".vdirsyncer/config"));
    if (QFileInfo::exists(old))
        return old;
    return QDir(c.configHome()).filePath(QStringLiteral("vdirsyncer/config"));
}

// abook.sqlite first, then abook-1, abook-2, ... by number.
QStringList thunderbirdBooks(const QString& profile)
{
    static const QRegularExpression name(QStringLiteral("^abook(?:-(\\d+))?\\.sqlite$"));
    QList<std::pair<qint64, QString>> found;
    for (const QString& file : QDir(profile).entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(file);
        // -1 puts the book without a number ahead of the numbered ones. Comparing numbers places
        // abook-2 before abook-10, which sorting by file name would reverse.
        if (m.hasMatch())
            found.append({m.captured(1).isEmpty() ? -1 : m.captured(1).toLongLong(), file});
    }
    std::sort(found.begin(), found.end());
    QStringList books;
    for (const auto& [number, file] : found)
        books.append(file);
    return books;
}

// File name to book name, from the profile's ldap_2.servers.<id>.filename/.description.
QHash<QString, QString> thunderbirdBookNames(const QString& profile, DiscoveryResult* result)
{
    QHash<QString, QString> names;
    const QString path = QDir(profile).filePath(QStringLiteral("prefs.js"));
    const std::optional<QByteArray> bytes = readConfig(path, result);
    if (!bytes)
        return names;
    QString error;
    const auto prefs = ConfigText::parsePrefs(*bytes, &error);
    if (!prefs) {
        addProblem(result, path, error);
        // Preferences that do not parse cost only the names: the books are still listed, under the
        // fallbacks of bookName().
        return names;
    }
    static const QString prefix = QStringLiteral("ldap_2.servers.");
    static const QString suffix = QStringLiteral(".filename");
    for (auto it = prefs->cbegin(); it != prefs->cend(); ++it) {
        if (!it.key().startsWith(prefix) || !it.key().endsWith(suffix))
            continue;
        // ldap_2.servers.pab.filename is cut to ldap_2.servers.pab, whose .description then gives
        // the name. A server without a description gets no entry here.
        const QString server = it.key().chopped(suffix.size());
        const QString description = prefs->value(server + QStringLiteral(".description")).toString();
        if (!description.isEmpty())
            names.insert(it.value().toString(), description);
    }
    return names;
}

QString bookName(const QHash<QString, QString>& names, const QString& file)
{
    const QString name = names.value(file);
    if (!name.isEmpty())
        return name;
    // Without a name from the preferences, abook-1.sqlite is shown as abook-1.
    return file == QLatin1String("abook.sqlite") ? tr("Personal Address Book")
                                                 : QFileInfo(file).completeBaseName();
}

void addThunderbirdProfile(const QString& profile, const QString& detail, DiscoveryResult* result)
{
    // The books are looked up first, so the preferences of a profile without any are not read and
    // cannot add a problem.
    const QStringList books = thunderbirdBooks(profile);
    if (books.isEmpty())
        return;
    const QHash<QString, QString> names = thunderbirdBookNames(profile, result);
    for (const QString& file : books) {
        const QString name = bookName(names, file);
        add(result, {Locations::thunderbirdLocation(QDir(profile).filePath(file)),
                     LocationKind::Thunderbird, name, QStringLiteral("Thunderbird"), detail});
    }
}

void addThunderbirdHome(const QString& root, const QString& installation, DiscoveryResult* result)
{
    const auto sections = readIni(QDir(root).filePath(QStringLiteral("profiles.ini")),
                                  ConfigText::IniForm{}, result);
    if (!sections)
        return;
    for (const ConfigText::Section& s : *sections) {
        // Passes over the nameless first section and headers that do not begin with "Profile",
        // such as [General].
        if (s.names.size() != 1 || !s.names.first().startsWith(QLatin1String("Profile")))
            continue;
        const QString path = s.value(QStringLiteral("Path"));
        if (path.isEmpty())
            continue;
        // Only an explicit 0 makes the path absolute; a missing entry counts as relative to the
        // folder of profiles.ini.
        const bool relative = s.value(QStringLiteral("IsRelative")) != QLatin1String("0");
        const QString profile = QDir::cleanPath(relative ? QDir(root).filePath(path) : path);
        // A profile that is still listed but whose folder is gone is skipped without a problem.
        if (!QFileInfo(profile).isDir())
            continue;
        QString detail = s.value(QStringLiteral("Name"));
        if (detail.isEmpty())
            detail = QFileInfo(profile).fileName();
        // Tells equal profile names apart across installations: "work" in the snap becomes "work,
        // snap".
        if (!installation.isEmpty())
            detail += QStringLiteral(", ") + installation;
        addThunderbirdProfile(profile, detail, result);
    }
}

// Each place once: the first finder to name it keeps it.
void dropRepeats(DiscoveryResult* result)
{
    QSet<QString> seen;
    QList<DiscoveredSource> kept;
    for (DiscoveredSource& s : result->sources) {
        const QString path = Locations::pathOf(s.location);
        // The canonical path resolves symbolic links, so two programs that reach one folder by
        // different routes give the same key. A location for which pathOf() gives no path is
        // compared as it stands.
        QString key = path.isEmpty() ? s.location : QFileInfo(path).canonicalFilePath();
        // canonicalFilePath() is empty for something that does not exist. Without this step all
        // such places would share the empty key and only the first would stay.
        if (key.isEmpty())
            key = path;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Moving empties the entry in the old list, which is replaced as a whole below and not
        // read again.
        kept.append(std::move(s));
    }
    result->sources = std::move(kept);
}

} // namespace

QString DiscoveredSource::displayName() const
{
    const QString who = detail.isEmpty() ? program : QStringLiteral("%1 (%2)").arg(program, detail);
    return QStringLiteral("%1: %2").arg(who, name);
}

DiscoveryContext DiscoveryContext::ofThisUser()
{
    DiscoveryContext c;
    c.home = QDir::homePath();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A copy taken once: variables that change later in the process do not reach this context.
    for (const QString& key : env.keys())
        c.environment.insert(key, env.value(key));
    return c;
}

QString DiscoveryContext::configHome() const
{
    const QString set = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    // An unset variable is an empty text, which is not absolute, so it falls back to .config just
    // as a relative value does.
    return QDir::isAbsolutePath(set) ? set : QDir(home).filePath(QStringLiteral(".config"));
}

QString DiscoveryContext::dataHome() const
{
    const QString set = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // Follows the same rule as configHome(): only an absolute value counts.
    return QDir::isAbsolutePath(set) ? set : QDir(home).filePath(QStringLiteral(".local/share"));
}

QStringList DiscoveryResult::locations() const
{
    QStringList out;
    for (const DiscoveredSource& s : sources)
        out.append(s.location);
    return out;
}

namespace ContactDiscovery {

QString thunderbirdBookName(const QString& bookPath)
{
    // Problems are dropped here: if the preferences cannot be read, the caller just gets the
    // fallback name. The folder that holds the book is taken as the profile.
    DiscoveryResult ignored;
    const QFileInfo book(bookPath);
    return bookName(thunderbirdBookNames(book.absolutePath(), &ignored), book.fileName());
}

void findKhard(const DiscoveryContext& c, DiscoveryResult* result)
{
    ConfigText::IniForm form;
    form.nestedSections = true;
    form.quotedValues = true;
    const auto sections =
        readIni(QDir(c.configHome()).filePath(QStringLiteral("khard/khard.conf")), form, result);
    if (!sections)
        return;
    for (const ConfigText::Section& s : *sections) {
        // [addressbooks] with [[family]] below it arrives as the names {addressbooks, family}; the
        // second one becomes the book's name.
        if (s.names.size() != 2 || s.names.first() != QLatin1String("addressbooks"))
            continue;
        const QString raw = s.value(QStringLiteral("path"));
        if (raw.isEmpty())
            continue;
        const QString path = ConfigText::expandPath(raw, c.home, c.environment);
        // An address book whose folder does not exist is left out without a problem.
        if (QFileInfo(path).isDir())
            add(result, {path, LocationKind::VCardFolder, s.names.last(), QStringLiteral("khard"), {}});
    }
}

void findVdirsyncer(const DiscoveryContext& c, DiscoveryResult* result)
{
    ConfigText::IniForm form;
    // Lets a JSON list run over several indented lines; parseIni() joins them into one value
    // before jsonValues() sees it.
    form.continuationLines = true;
    const QString file = vdirsyncerConfigPath(c);
    const auto sections = readIni(file, form, result);
    if (!sections)
        return;
    // The whole file is checked before anything of it is used.
    QList<QHash<QString, QJsonValue>> storages;
    for (const ConfigText::Section& s : *sections) {
        QHash<QString, QJsonValue> values;
        QString error;
        // Sections of every kind are checked, not just storages, and nothing has been added to the
        // sources yet, so returning here leaves no partial list.
        if (!jsonValues(s, &values, &error)) {
            addProblem(result, file, error);
            return;
        }
        // The space is part of the test: the header reads [storage name]. Other sections, such as
        // pairs, are checked above but not kept.
        if (s.names.size() == 1 && s.names.first().startsWith(QLatin1String("storage ")))
            storages.append(values);
    }
    for (const auto& values : storages) {
        // toString() yields an empty text for a missing key or a value that is not a text, so a
        // storage without a usable path falls out at the next test.
        const QString type = values.value(QStringLiteral("type")).toString();
        const QString raw = values.value(QStringLiteral("path")).toString();
        if (raw.isEmpty())
            continue;
        const QString path = ConfigText::expandPath(raw, c.home, c.environment);
        // The file extension separates contacts from other storages: a filesystem storage of
        // calendars with .ics is passed over.
        if (type == QLatin1String("filesystem") &&
            values.value(QStringLiteral("fileext")).toString() == QLatin1String(".vcf"))
            addVdir(path, result);
        else if (type == QLatin1String("singlefile") && !raw.contains(QLatin1String("%s")) &&
                 VCardSources::isCardFileName(QFileInfo(path).fileName()) &&
                 QFileInfo(path).isFile())
            add(result, {path, LocationKind::VCardFile, QFileInfo(path).completeBaseName(),
                         QStringLiteral("vdirsyncer"), {}});
    }
}

void findKde(const DiscoveryContext& c, DiscoveryResult* result)
{
    const QString folder = QDir(c.dataHome()).filePath(QStringLiteral("contacts"));
    // The folder's existence is the only test here, so it is offered even when it holds no
    // contacts yet.
    if (QFileInfo(folder).isDir())
        add(result, {folder, LocationKind::VCardFolder, tr("Personal Contacts"),
                     QStringLiteral("KDE"), {}});
}

void findThunderbird(const DiscoveryContext& c, DiscoveryResult* result)
{
    const QDir home(c.home);
    // Each installation keeps its own profiles.ini. A root without one adds nothing, and the
    // ordinary installation passes no label, so its profiles show their bare names.
    addThunderbirdHome(home.filePath(QStringLiteral(".thunderbird")), {}, result);
    addThunderbirdHome(home.filePath(QStringLiteral("snap/thunderbird/common/.thunderbird")),
                       QStringLiteral("snap"), result);
    addThunderbirdHome(home.filePath(QStringLiteral(".var/app/org.mozilla.Thunderbird/.thunderbird")),
                       QStringLiteral("Flatpak"), result);
}

DiscoveryResult discover(const DiscoveryContext& context)
{
    DiscoveryResult result;
    findKhard(context, &result);
    findVdirsyncer(context, &result);
    findKde(context, &result);
    findThunderbird(context, &result);
    // These run after the built-in finders, so on a shared place the built-in entry wins. They
    // return sources only and cannot report a problem; each must hold a callable function, as an
    // empty std::function throws when called.
    for (const auto& finder : context.moreFinders)
        result.sources.append(finder(context));
    // Has to be last, because repeats arise between finders as well as within one.
    dropRepeats(&result);
    return result;
}

} // namespace ContactDiscovery
