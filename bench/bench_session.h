#pragma once

#include "session/global_library.h"

// Opens the main connection of `session` to `database` as `user` (password in
// KORVA_PASSWORD), with the session set-up and company 1.
void OpenBenchSession(TGlobal_Library &session, const QString &database, const QString &user);
