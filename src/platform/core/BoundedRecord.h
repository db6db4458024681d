#pragma once
// Appends to a record that tests and headless checks read (what played, what
// was clicked), keeping only the most recent capacity entries so a long
// session cannot grow it without end. Dropping the oldest quarter at once
// keeps the cost of an append constant on average.

#include <cstddef>
#include <utility>
#include <vector>

namespace rb {

template <class T>
void AppendBounded(std::vector<T>& record, T entry, size_t capacity) {
  if (record.size() >= capacity)
    record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(capacity / 4 + 1));
  record.push_back(std::move(entry));
}

}  // namespace rb
