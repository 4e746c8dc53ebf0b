#pragma once

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace suitedb {

// The body of a routine the engine answers to; `owner` is what it was registered with.
// It may throw base::Error: the text becomes the statement's error.
using RoutineBody = void (*)(sqlite3_context *ctx, int argc, sqlite3_value **argv, void *owner);

// Registers a routine that takes from `minArgs` to `maxArgs` arguments (-1: no upper
// bound). Any other count is the server's ORA-00909, and nothing a body throws ever
// crosses the engine.
void registerRoutine(sqlite3 *db, const char *name, int minArgs, int maxArgs, RoutineBody body, void *owner = nullptr,
                     bool deterministic = true);

// The longest text a routine returns, as the server's VARCHAR2 in SQL.
constexpr int kMaxTextBytes = 4000;

}
