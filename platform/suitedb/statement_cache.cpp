#include "suitedb/statement_cache.h"

#include <algorithm>

namespace suitedb {
namespace {

// A report runs a handful of statement texts; a caller sending endless new texts keeps
// only the most recently used ones prepared.
const std::size_t kCapacity = 32;

}

StatementCache::Entry &StatementCache::entry(const QString &sql, const std::function<QString(const QString &)> &rewrite)
{
    auto found = entries_.find(sql);
    if (found == entries_.end()) {
        auto statement = std::make_unique<SqliteStatement>(db_, rewrite(sql));
        ++prepared_;
        if (entries_.size() >= kCapacity)
            entries_.erase(std::min_element(entries_.begin(), entries_.end(), [](const auto &a, const auto &b) {
                return a.second.lastUse < b.second.lastUse;
            }));
        found = entries_.emplace(sql, Entry{std::move(statement), {}, 0}).first;
    }
    found->second.lastUse = ++uses_;
    return found->second;
}

}
