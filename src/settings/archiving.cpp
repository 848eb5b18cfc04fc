/*
 * Turns fonts and colours into compact JSON objects and back, each tagged with a class name that
 * picks the decoder on reading. Writing runs from archiveObject through archivedData to an encoder
 * and into the store. Reading by key first tries to move a legacy value, then requires the stored
 * value to be bytes, parses it and checks its fields before building an object. The typed reads at
 * the end use that same path and keep the object only when it is of the kind asked for. Failure is
 * an empty optional, never a half-filled object.
 */
#include "settings/archiving.h"

#include "platform/logging.h"
#include "platform/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These strings are part of the stored form: change one and blobs written earlier are no longer
// recognised by unarchivedObject.
const QString ClassKey = QStringLiteral("class");
const QString FontClass = QStringLiteral("Font");
const QString ColorClass = QStringLiteral("Color");

QJsonObject encodeFont(const FontDescription& f)
{
    return {{ClassKey, FontClass},
            {QStringLiteral("family"), f.family},
            {QStringLiteral("style"), f.style},
            {QStringLiteral("pointSize"), f.pointSize},
            {QStringLiteral("weight"), f.weight},
            {QStringLiteral("italic"), f.italic}};
}

// Opaque blue becomes {"class":"Color","rgba64":[0,0,65535,65535]}; decodeColor relies on this
// channel order.
QJsonObject encodeColor(const RgbaColor& c)
{
    return {{ClassKey, ColorClass},
            {QStringLiteral("rgba64"), QJsonArray{c.red, c.green, c.blue, c.alpha}}};
}

// Writes to error without checking it, so the caller must pass a real pointer, as unarchivedObject
// does.
std::optional<ArchivedObject> decodeFont(const QJsonObject& o, QString* error)
{
    const QJsonValue family = o.value(QStringLiteral("family"));
    const QJsonValue style = o.value(QStringLiteral("style"));
    const QJsonValue size = o.value(QStringLiteral("pointSize"));
    const QJsonValue weight = o.value(QStringLiteral("weight"));
    const QJsonValue italic = o.value(QStringLiteral("italic"));
    // A missing field fails here as well, because an absent value has none of these types. An
    // empty family passes, as it stands for the system font.
    if (!family.isString() || !style.isString() || !size.isDouble() || !weight.isDouble() ||
        !italic.isBool() || size.toDouble() <= 0) {
        *error = QStringLiteral("malformed font");
        return std::nullopt;
    }
    return FontDescription{family.toString(), style.toString(), size.toDouble(),
                           weight.toInt(), italic.toBool()};
}

std::optional<ArchivedObject> decodeColor(const QJsonObject& o, QString* error)
{
    // A missing or non-array value gives an empty array, which the size check then refuses.
    const QJsonArray c = o.value(QStringLiteral("rgba64")).toArray();
    bool valid = c.size() == 4;
    // The last comparison refuses fractions: for 12.5 toInt() falls back to 0, and 12.5 differs
    // from 0. The range check keeps the later quint16 casts from wrapping.
    for (const QJsonValue& v : c)
        valid = valid && v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 65535 &&
                v.toDouble() == double(v.toInt());
    if (!valid) {
        *error = QStringLiteral("malformed colour");
        return std::nullopt;
    }
    return RgbaColor{quint16(c[0].toInt()), quint16(c[1].toInt()), quint16(c[2].toInt()),
                     quint16(c[3].toInt())};
}

} // namespace

namespace Archiving {

const LegacyArchiveReader& shippedLegacyReader()
{
    static const NoLegacyArchiveReader reader;
    return reader;
}

QByteArray archivedData(const ArchivedObject& object)
{
    // Whatever is not a font is taken for a colour, so a third type in the variant would make
    // std::get throw until it gets a branch here.
    const QJsonObject o = std::holds_alternative<FontDescription>(object)
                              ? encodeFont(std::get<FontDescription>(object))
                              : encodeColor(std::get<RgbaColor>(object));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<ArchivedObject> unarchivedObject(const QByteArray& data, QString* error)
{
    // Gives the decoders somewhere to write when the caller wants no reason.
    QString ignored;
    if (!error)
        error = &ignored;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (!doc.isObject()) {
        *error = data.isEmpty() ? QStringLiteral("no data")
                                : QStringLiteral("not an archive: ") + parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QString cls = o.value(ClassKey).toString();
    if (cls == FontClass)
        return decodeFont(o, error);
    if (cls == ColorClass)
        return decodeColor(o, error);
    *error = QStringLiteral("value of class '%1' is not allowed").arg(cls);
    return std::nullopt;
}

std::optional<ArchivedObject> unarchivedObjectForKey(const QString& key, SettingsStore& store,
                                                     const LegacyArchiveReader& legacy)
{
    // For "HDStyleTodayFont" the legacy key is "StyleTodayFont". With the shipped reader nothing
    // is ever decoded, so a legacy value stays where it is.
    if (key.startsWith(QLatin1String("HD"))) {
        const QString legacyKey = key.mid(2);
        if (store.hasStoredValue(legacyKey)) {
            if (const auto object = legacy.unarchiveObjectWithData(store.objectForKey(legacyKey))) {
                qCWarning(lcSettings).noquote()
                    << QStringLiteral("Archiving::unarchivedObjectForKey: Migrating object for "
                                      "legacy key: %1 to new key: %2")
                           .arg(legacyKey, key);
                // Written under the new key before the old one is removed, so the object is under
                // at least one of them at any moment. The read below then finds it like any other
                // value.
                archiveObject(*object, key, store);
                store.removeObject(legacyKey);
            }
        }
    }
    QString error;
    const QVariant value = store.objectForKey(key);
    std::optional<ArchivedObject> object;
    // The type is tested first because toByteArray() would also convert a string, and plain text
    // would then be reported as a broken archive.
    if (value.metaType().id() == QMetaType::QByteArray)
        object = unarchivedObject(value.toByteArray(), &error);
    else
        error = value.isValid() ? QStringLiteral("the value is not archived data")
                                : QStringLiteral("no value");
    if (!object) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("Archiving::unarchivedObjectForKey: Failed to unarchive default "
                              "with key: %1, error: %2")
                   .arg(key, error);
    }
    return object;
}

void archiveObject(const ArchivedObject& object, const QString& key, SettingsStore& store)
{
    store.setObject(archivedData(object), key);
}

std::optional<FontDescription> fontForKey(const QString& key, SettingsStore& store)
{
    const auto object = unarchivedObjectForKey(key, store, shippedLegacyReader());
    // A valid object of the other kind also gives nothing, but without a warning, since the read
    // itself succeeded.
    if (object && std::holds_alternative<FontDescription>(*object))
        return std::get<FontDescription>(*object);
    return std::nullopt;
}

std::optional<RgbaColor> colorForKey(const QString& key, SettingsStore& store)
{
    const auto object = unarchivedObjectForKey(key, store, shippedLegacyReader());
    if (object && std::holds_alternative<RgbaColor>(*object))
        return std::get<RgbaColor>(*object);
    return std::nullopt;
}

} // namespace Archiving
