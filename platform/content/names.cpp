/*
 * Counts the edits between two names with one row of the usual distance table, rewritten for each
 * letter of the first name, and gives up once the result is bound to reach the caller's limit.
 */
#include "platform/content/names.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace seaside {

size_t editDistance(std::string_view a, std::string_view b, size_t limit) {
    // The distance is at least the difference in length.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) >= limit) return limit;
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        size_t least = row[0];
        for (size_t j = 1; j <= b.size(); ++j) {
            // Kept before row[j] is overwritten: it is the previous row's value, and the next
            // column needs it as its diagonal, the cost of matching or replacing a letter.
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            least = std::min(least, row[j]);
            diagonal = above;
        }
        // No later row falls below this one's least value.
        if (least >= limit) return limit;
    }
    return std::min(row[b.size()], limit);
}

} // namespace seaside
