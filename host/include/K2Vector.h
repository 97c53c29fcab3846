// K2Vector: the host's vector, a std::vector with the SDK's extra names.
#pragma once

#include <utility>
#include <vector>

#include "PMTypes.h"

template <class T>
class K2Vector : public std::vector<T> {
public:
    using std::vector<T>::vector;

    int32 Length() const { return static_cast<int32>(this->size()); }
    void Clear() { this->clear(); }
    void Append(const T& value) { this->push_back(value); }
};

// KeyValuePair: the host's pair type with its accessor names.
template <class K, class V>
class KeyValuePair {
public:
    KeyValuePair() = default;
    KeyValuePair(const K& key, const V& value) : fKey(key), fValue(value) {}
    const K& Key() const { return fKey; }
    const V& Value() const { return fValue; }
    V& Value() { return fValue; }
    bool operator<(const KeyValuePair& other) const { return fKey < other.fKey; }
    bool operator==(const KeyValuePair& other) const {
        return fKey == other.fKey && fValue == other.fValue;
    }

private:
    K fKey{};
    V fValue{};
};
