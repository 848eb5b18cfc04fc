#pragma once

// Fonts and colours in the settings store, kept as small self-describing blobs. A read gives
// back exactly what was stored and rejects a blob of any other kind. Values under a legacy key
// (the key without its "HD" prefix) are moved to the new key on the first read through a
// reader of the older form.

#include "settings/fontdescription.h"
#include "settings/rgbacolor.h"

#include <QByteArray>
#include <QVariant>

#include <optional>
#include <variant>

class SettingsStore;

using ArchivedObject = std::variant<FontDescription, RgbaColor>;

// Reads a value stored in the older archive form. The platform has no older form of its own,
// so the reader that ships finds nothing; tests and importers provide their own.
class LegacyArchiveReader
{
public:
    virtual ~LegacyArchiveReader() = default;
    virtual std::optional<ArchivedObject> unarchiveObjectWithData(const QVariant& stored) const = 0;
};

class NoLegacyArchiveReader final : public LegacyArchiveReader
{
public:
    std::optional<ArchivedObject> unarchiveObjectWithData(const QVariant&) const override
    {
        return std::nullopt;
    }
};

namespace Archiving {

const LegacyArchiveReader& shippedLegacyReader();

QByteArray archivedData(const ArchivedObject& object);
// The object a blob holds, or nothing with *error saying why.
std::optional<ArchivedObject> unarchivedObject(const QByteArray& data, QString* error = nullptr);

std::optional<ArchivedObject> unarchivedObjectForKey(const QString& key, SettingsStore& store,
                                                     const LegacyArchiveReader& legacy);
void archiveObject(const ArchivedObject& object, const QString& key, SettingsStore& store);

// Typed reads: nothing when the key holds no object of that kind.
std::optional<FontDescription> fontForKey(const QString& key, SettingsStore& store);
std::optional<RgbaColor> colorForKey(const QString& key, SettingsStore& store);

} // namespace Archiving
