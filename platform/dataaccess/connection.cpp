#include "connection.h"

#include "data_access_error.h"
#include "error.h"
#include "session.h"

namespace dataaccess {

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
    if (found == entries_.end())
        entries_.append({name, value});
    else
        found->second = value;
    if (onChange)
        onChange();
}

void ConnectionParams::Remove(const QString &name)
{
    const auto removed = entries_.removeIf([&](const auto &e) { return e.first.compare(name, Qt::CaseInsensitive) == 0; });
    if (removed > 0 && onChange)
        onChange();
}

void ConnectionParams::Assign(const ConnectionParams &other)
{
    entries_ = other.entries_;
    if (onChange)
        onChange();
}

Connection::Connection(QString connectionName) : ConnectionName(std::move(connectionName))
{
    params_.onChange = [this] { Close(); };
}

Connection::~Connection() = default;

void Connection::Open()
{
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect(*this);
    try {
        session_ = suitedb::Session::logon(params_.ValueOrEmpty(QStringLiteral("Database")),
                                           params_.ValueOrEmpty(QStringLiteral("User_Name")),
                                           params_.ValueOrEmpty(QStringLiteral("Password")));
    } catch (const suitedb::Error &e) {
        throw DataAccessError(e.text());
    }
    if (AfterConnect)
        AfterConnect(*this);
}

void Connection::Close() { session_.reset(); }

suitedb::Session &Connection::session()
{
    Open();
    return *session_;
}

}
