#pragma once

// Writes the older typedstream archive form for tests: groups with their type encodings,
// objects with class chains, and the two shared tables (strings, and objects with classes and
// C strings), exactly as a reader has to find them.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class TypedStreamWriter
{
public:
    explicit TypedStreamWriter(bool bigEndian = false);

    QByteArray data() const { return m_out; }

    // Low level.
    void byte(quint8 b) { m_out.append(char(b)); }
    void integer(qint64 value);
    void rawDouble(double value);
    void sharedString(const QByteArray& s);
    void group(const QByteArray& types) { sharedString(types); }
    // Starts an object: the "new" tag, the object's number, its class chain (each class with
    // version 0 unless given as "Name:version"); classes already written are referred to.
    // Returns the object's number.
    int beginObject(const QStringList& chain);
    void endObject() { byte(0x86); }
    void reference(int number);
    void nil() { byte(0x85); }

    // Foundation objects, each as one "@" group.
    // Returns the string object's number.
    int string(const QString& s);
    void number(qint64 value, char type = 'i');
    void realNumber(double value);
    void date(const QDateTime& moment);
    void array(int count, const std::function<void(int)>& element, bool mutableArray = false);
    // Values are written by the callbacks, one object each. A key used before is written as a
    // reference to its first string object, as the other platform does with constant strings.
    void dictionary(const QList<std::pair<QString, std::function<void()>>>& entries);

    // A list file of the older form: a root NSArray of Birthday objects, each with one
    // dictionary of the given entries.
    using Record = QList<std::pair<QString, std::function<void(TypedStreamWriter&)>>>;
    static QByteArray birthdayFile(const QList<Record>& records, bool bigEndian = false);

private:
    void fixed(quint64 value, int bytes);

    QByteArray m_out;
    bool m_bigEndian;
    QHash<QByteArray, int> m_strings;
    QHash<QString, int> m_classes;
    int m_objects = 0;
    QHash<QString, int> m_keys;
};
