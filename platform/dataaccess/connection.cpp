/*
 * Ties a list of login parameters to the database session opened from them. A change to the list
 * calls back into the connection, which closes the session, and the next request for a session
 * logs on again. Opening has two steps, logon and then set-up through AfterConnect, and the second
 * is tracked separately so that it can be repeated without a new logon.
 */
#include "dataaccess/connection.h"

#include "base/error.h"
#include "base/wipe_secret.h"
#include "dataaccess/session_logon.h"
#include "output/file_size_signal.h"

namespace dataaccess {

namespace {

void wipeValues(QList<QPair<QString, QString>> &entries)
{
    for (auto &entry : entries)
        base::WipeSecret(entry.second);
}

}

ConnectionParams::~ConnectionParams() { wipeValues(entries_); }

std::optional<QString> ConnectionParams::Value(const QString &name) const
{
    for (const auto &entry : entries_)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return std::nullopt;
}

void ConnectionParams::SetValue(const QString &name, const QString &value)
{
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const auto &e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == entries_.end()) {
        entries_.append({name, value});
    } else {
        // Wiped before the assignment, which would otherwise let the old buffer go with its
        // characters intact.
        base::WipeSecret(found->second);
        found->second = value;
    }
    if (OnChange)
        OnChange();
}

void ConnectionParams::Remove(const QString &name)
{
    const auto named = [&](const auto &e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; };
    // The values must be overwritten while the entries still exist; removal alone would only free
    // them.
    for (auto &entry : entries_)
        if (named(entry))
            base::WipeSecret(entry.second);
    const auto removed = entries_.removeIf(named);
    // Removing a name that is not in the list leaves an open session alone.
    if (removed > 0 && OnChange)
        OnChange();
}

void ConnectionParams::Assign(const ConnectionParams &other)
{
    wipeValues(entries_);
    entries_ = other.entries_;
    // Reported even when both lists are equal, so assigning closes an open session regardless.
    if (OnChange)
        OnChange();
}

Connection::Connection(QString connectionName) : ConnectionName(std::move(connectionName))
{
    params_.OnChange = [this] { Close(); };
}

Connection::~Connection() { Close(); }

void Connection::Open()
{
    if (session_ && session_->lost()) {
        // Close clears the resuming flag, so it is set afterwards. If the logon below fails, the
        // flag stays set and the next attempt still counts as resuming, unless Close is called in
        // between.
        Close();
        resumingLost_ = true;
    }
    if (!session_) {
        // Runs before the parameters are read, so the handler can still supply or change them.
        if (BeforeConnect)
            BeforeConnect(*this);
        HoldingFileSizeSignal([&] {
            session_ = LogonSession(params_.ValueOrEmpty(QStringLiteral("Database")), params_.ValueOrEmpty(QStringLiteral("User_Name")),
                                    params_.ValueOrEmpty(QStringLiteral("Password")));
        });
        ++logons_;
        // Close leaves this flag as it was, so each new session has to clear it for AfterConnect
        // to run.
        setUp_ = false;
    }
    if (setUp_)
        return;
    if (AfterConnect)
        AfterConnect(*this);
    // Reached only when AfterConnect has not thrown.
    setUp_ = true;
    resumingLost_ = false;
}

void Connection::Close()
{
    // The last connection to the embedded database writes its log back into it.
    HoldingFileSizeSignal([&] { session_.reset(); });
    resumingLost_ = false;
}

database::Session &Connection::Session()
{
    // A live session is returned even while its set-up is unfinished, so AfterConnect can use it
    // without entering Open again.
    if (!session_ || session_->lost())
        Open();
    return *session_;
}

}
