#pragma once

// What the keyed-archive decoding asks of a parsed property list, in two implementations:
// libplist's tree (the XML form) and our reader of the binary form's bytes. Both answer
// exactly as libplist 2.2 does, so that a file reads the same whichever of them reads it.

#include "formats/archive/utf8text.h"

#include <QString>
#include <cstring>
#include <functional>
#include <plist/plist.h>
#include <vector>

enum class PlistNodeType : quint8
{
    Other,
    Dict,
    Array,
    String,
    Uid,
    Integer,
    Boolean
};

class LibplistAccess
{
public:
    using Node = plist_t;
    static constexpr Node Null = nullptr;

    PlistNodeType type(Node node) const
    {
        if (!node)
            return PlistNodeType::Other;
        switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return PlistNodeType::Dict;
        case PLIST_ARRAY:
            return PlistNodeType::Array;
        case PLIST_STRING:
            return PlistNodeType::String;
        case PLIST_UID:
            return PlistNodeType::Uid;
        case PLIST_UINT:
            return PlistNodeType::Integer;
        case PLIST_BOOLEAN:
            return PlistNodeType::Boolean;
        default:
            return PlistNodeType::Other;
        }
    }
    Node dictItem(Node dict, const char* key) const { return plist_dict_get_item(dict, key); }
    // key is NUL-terminated; its length is for readers that can use it.
    Node dictItem(Node dict, const char* key, size_t) const { return dictItem(dict, key); }
    void dictItems(Node dict, const char* const* keys, size_t count, Node* out) const
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = dictItem(dict, keys[i]);
    }
    quint64 dictSize(Node dict) const { return plist_dict_get_size(dict); }
    QString string(Node node) const
    {
        uint64_t length = 0;
        const char* p = plist_get_string_ptr(node, &length);
        return p ? textOfUtf8(p, qsizetype(length)) : QString();
    }
    // The stored text read as a C string, as libplist compares it.
    bool stringEquals(Node node, const char* text) const
    {
        return plist_string_val_compare(node, text) == 0;
    }
    quint64 uid(Node node) const
    {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return v;
    }
    quint64 integer(Node node) const
    {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return v;
    }
    bool boolean(Node node) const
    {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b != 0;
    }
    // Every entry in order, its key as libplist compares it (a C string).
    void dictEntries(Node dict, const std::function<void(QByteArrayView, Node)>& each) const
    {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(dict, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(dict, it, &key, &value);
            if (!key)
                break;
            each(QByteArrayView(key, qsizetype(std::strlen(key))), value);
            free(key);
        }
        free(it);
    }
    // Iterating is linear; indexing a parsed array is not.
    void arrayItems(Node array, std::vector<Node>* out) const
    {
        out->reserve(out->size() + plist_array_get_size(array));
        plist_array_iter it = nullptr;
        plist_array_new_iter(array, &it);
        plist_t item = nullptr;
        for (plist_array_next_item(array, it, &item); item; plist_array_next_item(array, it, &item))
            out->push_back(item);
        free(it);
    }
};
