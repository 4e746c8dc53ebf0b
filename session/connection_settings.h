#pragma once

#include "base/wipe_secret.h"

#include <QString>
#include <optional>

// What the host's parameter block sets on the main connection, read once from the block:
// the server, user, password and default company.
struct ConnectionSettings {
    std::optional<QString> server;
    std::optional<QString> user;
    std::optional<QString> password;
    std::optional<QString> defaultCompany;

    // The password's last holder wipes it.
    ~ConnectionSettings()
    {
        if (password)
            base::WipeSecret(*password);
    }
};
