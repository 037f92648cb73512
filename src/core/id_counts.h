/*
 * Maps ids to whole numbers in one list that stays sorted, so that a lookup is a binary search.
 * Reads go through _found(), which gives a place or -1, and writes through _place(), which adds a
 * missing id at its sorted place; both start from _lower(). Iterators are bare pointers into the
 * list, so adding or removing an id, or the list detaching from a shared copy, leaves earlier ones
 * stale.
 */
#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>

// Levels (module or research id to level) and ship stacks (ship class id to count): a handful of
// ids each, kept as one sorted, implicitly shared list rather than a tree of nodes, so a state
// view with thousands of them costs one allocation per non-empty table. Reads like a QMap: in id
// order, iterators with key() and value(), value(id) 0 for an id that is not held.
class IdCounts {
public:
    using Entry = std::pair<QString, int>;

    // Slot and Count are either both const or both not. Dereferencing gives the count, as in a
    // QMap, and the id is handed out read-only because changing it in place could break the sort
    // order.
    template <typename Slot, typename Count>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using pointer = Count*;
        using reference = Count&;

        Iterator() = default;
        explicit Iterator(Slot* at)
            : _at(at)
        {
        }
        // A list's iterator turns into a read-only one, as QMap's does.
        operator Iterator<const Entry, const int>() const { return Iterator<const Entry, const int>(_at); }

        const QString& key() const { return _at->first; }
        Count& value() const { return _at->second; }
        Count& operator*() const { return _at->second; }
        Count* operator->() const { return &_at->second; }
        Iterator& operator++()
        {
            ++_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++_at;
            return was;
        }
        Iterator& operator--()
        {
            --_at;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator was = *this;
            --_at;
            return was;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }
        bool operator!=(const Iterator& other) const { return _at != other._at; }
        // Lets erase() work out the index from the pointer.
        Slot* slot() const { return _at; }

    private:
        Slot* _at = nullptr;
    };
    using iterator = Iterator<Entry, int>;
    using const_iterator = Iterator<const Entry, const int>;
    using key_type = QString;
    using mapped_type = int;
    using size_type = qsizetype;

    IdCounts() = default;
    // The entries may come in any order, and the last of two with one id wins: {"a", 1}, {"a", 2}
    // holds "a" at 2.
    IdCounts(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            insert(entry.first, entry.second);
    }

    bool isEmpty() const { return _entries.isEmpty(); }
    bool empty() const { return _entries.isEmpty(); }
    qsizetype size() const { return _entries.size(); }
    qsizetype count() const { return _entries.size(); }
    qsizetype count(const QString& key) const { return contains(key) ? 1 : 0; }
    void clear() { _entries.clear(); }
    void reserve(qsizetype ids) { _entries.reserve(ids); }

    bool contains(const QString& key) const { return _found(key) >= 0; }
    // The fallback is for an id that is not held; one held with count 0 gives 0 whatever the
    // fallback.
    int value(const QString& key, int fallback = 0) const
    {
        const qsizetype at = _found(key);
        return at < 0 ? fallback : _entries[at].second;
    }
    int operator[](const QString& key) const { return value(key); }
    // Adds a missing id with count 0, so even reading through [] on a non-const table can grow it;
    // value() does not. The reference lasts only until the list next changes.
    int& operator[](const QString& key) { return _entries[_place(key)].second; }
    // Replaces the count of a held id and does not add to it.
    iterator insert(const QString& key, int count)
    {
        const qsizetype at = _place(key);
        _entries[at].second = count;
        return iterator(_entries.data() + at);
    }
    qsizetype remove(const QString& key)
    {
        const qsizetype at = _found(key);
        if (at < 0)
            return 0;
        _entries.removeAt(at);
        return 1;
    }
    // Gives 0 both for an id that was not held and for one held with count 0; contains() tells
    // them apart.
    int take(const QString& key)
    {
        const qsizetype at = _found(key);
        if (at < 0)
            return 0;
        return _entries.takeAt(at).second;
    }
    iterator erase(const_iterator at)
    {
        // The index is taken before the removal, which may move the entries to another buffer.
        // `at` must point to an entry of this list, not to its end; the result points to the entry
        // that followed, or equals end().
        const qsizetype index = at.slot() - _entries.constData();
        _entries.removeAt(index);
        return iterator(_entries.data() + index);
    }

    QList<QString> keys() const
    {
        QList<QString> ids;
        ids.reserve(_entries.size());
        for (const Entry& entry : _entries)
            ids.append(entry.first);
        return ids;
    }
    // In the same order as keys(), so equal indexes in the two lists belong together.
    QList<int> values() const
    {
        QList<int> counts;
        counts.reserve(_entries.size());
        for (const Entry& entry : _entries)
            counts.append(entry.second);
        return counts;
    }

    const_iterator find(const QString& key) const { return constFind(key); }
    const_iterator constFind(const QString& key) const
    {
        const qsizetype at = _found(key);
        return at < 0 ? cend() : const_iterator(_entries.constData() + at);
    }
    // data() detaches a list that is shared, so this overload may copy it even if nothing is then
    // written; constFind() does not.
    iterator find(const QString& key)
    {
        const qsizetype at = _found(key);
        return at < 0 ? end() : iterator(_entries.data() + at);
    }

    iterator begin() { return iterator(_entries.data()); }
    iterator end() { return iterator(_entries.data() + _entries.size()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }
    const_iterator cbegin() const { return const_iterator(_entries.constData()); }
    const_iterator cend() const { return const_iterator(_entries.constData() + _entries.size()); }
    const_iterator constBegin() const { return cbegin(); }
    const_iterator constEnd() const { return cend(); }

    // An id held with count 0 is not the same as one that is absent, so {"a", 0} differs from an
    // empty table.
    bool operator==(const IdCounts& other) const { return _entries == other._entries; }
    bool operator!=(const IdCounts& other) const { return !(*this == other); }

private:
    // The first place whose id is not below key, or size() when there is none: with "a" and "c"
    // held, "b" gives 1 and "d" gives 2.
    qsizetype _lower(const QString& key) const
    {
        const auto at = std::lower_bound(_entries.cbegin(), _entries.cend(), key,
                                         [](const Entry& entry, const QString& id) { return entry.first < id; });
        return at - _entries.cbegin();
    }
    qsizetype _found(const QString& key) const
    {
        const qsizetype at = _lower(key);
        // The bounds check has to come first, as _lower() may give size().
        return at < _entries.size() && _entries[at].first == key ? at : -1;
    }
    // The slot of key, made with count 0 where it was not held.
    qsizetype _place(const QString& key)
    {
        const qsizetype at = _lower(key);
        // Inserting at the lower bound keeps the order: "b" goes between "a" and "c" at 1 and
        // moves "c" to 2.
        if (at == _entries.size() || _entries[at].first != key)
            _entries.insert(at, Entry(key, 0));
        return at;
    }

    // No id is held twice, since _place() makes the only insertion and looks for the id first.
    QList<Entry> _entries; // sorted by id
};
