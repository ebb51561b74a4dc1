#pragma once

#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <optional>

namespace quillory::app {

// The line being played: the `idx` of the last row, in list order, whose
// `startSec` is at most `second`; none when no row qualifies. Every row
// with that `idx` is marked. `Rows` is a list of items with `idx` and
// `startSec`; `sorted` says that the starts never decrease (see
// startsNeverDecrease), which allows a binary search instead of a scan.
// Both give the same answer.
template <typename Rows> std::optional<qint64> activeIdxAt(const Rows &rows, bool sorted, qint64 second)
{
    if (sorted) {
        // The first start after the second; the row before it is the last
        // that qualifies.
        const auto after = std::upper_bound(
            rows.begin(), rows.end(), second, [](qint64 s, const auto &row) { return s < row.startSec; });
        if (after == rows.begin())
            return std::nullopt;
        return std::prev(after)->idx;
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->startSec <= second)
            return it->idx;
    }
    return std::nullopt;
}

template <typename Rows> bool startsNeverDecrease(const Rows &rows)
{
    return std::is_sorted(
        rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.startSec < b.startSec; });
}

} // namespace quillory::app
