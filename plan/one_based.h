#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace kestrune {

// A list whose entries are numbered from 1, as the map plan's object lists are.
template <typename T>
class OneBased {
public:
    using value_type = T;

    T& at(std::size_t entry) { return m_items.at(checked(entry)); }
    const T& at(std::size_t entry) const { return m_items.at(checked(entry)); }
    // The plan's counts and loop numbers are Integers and Longs.
    T& at(int entry) { return m_items.at(checked(entry)); }
    const T& at(int entry) const { return m_items.at(checked(entry)); }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    // Discards every entry and holds `count` fresh ones.
    void makeAnew(std::size_t count) { m_items.assign(count, T{}); }
    // Grows or shrinks, keeping the entries that remain.
    void resize(std::size_t count) { m_items.resize(count); }
    void append(const T& item) { m_items.push_back(item); }
    void clear() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    static std::size_t checked(std::size_t entry)
    {
        if (entry == 0)
            throw std::out_of_range("entries are numbered from 1");
        return entry - 1;
    }
    static std::size_t checked(int entry)
    {
        if (entry < 1)
            throw std::out_of_range("entries are numbered from 1");
        return static_cast<std::size_t>(entry) - 1;
    }

    std::vector<T> m_items;
};

}  // namespace kestrune
