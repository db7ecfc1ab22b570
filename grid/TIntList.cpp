/*
 * Keeps the entries in a vector and writes its size to the atomic count after every change, so
 * count() follows each add, insert, removal, clear and assign. A bad position throws
 * std::out_of_range before anything changes.
 */
#include "grid/TIntList.h"

#include <algorithm>
#include <stdexcept>

namespace qm {

int TIntList::add(qint64 value)
{
    m_values.push_back(value);
    publishCount();
    return static_cast<int>(m_values.size()) - 1;
}

void TIntList::insert(int position, qint64 value)
{
    if (position < 0 || position > static_cast<int>(m_values.size()))
        throw std::out_of_range("List index Error");
    m_values.insert(m_values.begin() + position, value);
    publishCount();
}

void TIntList::removeAt(int position)
{
    // Called only for its bounds check.
    at(position);
    m_values.erase(m_values.begin() + position);
    publishCount();
}

void TIntList::clear()
{
    m_values.clear();
    publishCount();
}

qint64 TIntList::at(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_values.size()))
        throw std::out_of_range("List index Error");
    return m_values[static_cast<size_t>(position)];
}

int TIntList::indexOf(qint64 value) const
{
    const auto it = std::find(m_values.begin(), m_values.end(), value);
    return it == m_values.end() ? -1 : static_cast<int>(it - m_values.begin());
}

void TIntList::assign(std::vector<qint64> values)
{
    m_values = std::move(values);
    publishCount();
}

} // namespace qm
