/*
 * Exposes plain C++ functions to SQL statements through SQLite. Registration stores the body, its
 * argument range and its owner in a heap record that SQLite hands back on each call and finally to
 * the release callback. One shared entry point checks the count, runs the body and turns
 * exceptions into statement errors, because they must not unwind through SQLite's C frames.
 */
#include "suitedb/routine.h"

#include "base/error.h"

#include <new>
#include <sqlite3.h>

namespace suitedb {
namespace {

struct Registered {
    RoutineBody body;
    int minArgs;
    int maxArgs;
    void *owner;
};

void call(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *routine = static_cast<const Registered *>(sqlite3_user_data(ctx));
    // A negative maxArgs lifts only the upper bound: with 1 and -1, no argument fails and five
    // pass.
    if (argc < routine->minArgs || (routine->maxArgs >= 0 && argc > routine->maxArgs)) {
        sqlite3_result_error(ctx, "ORA-00909: número inválido de argumentos", -1);
        return;
    }
    try {
        routine->body(ctx, argc, argv, routine->owner);
    } catch (const base::Error &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void release(void *routine) { delete static_cast<Registered *>(routine); }

}

void registerRoutine(sqlite3 *db, const char *name, int minArgs, int maxArgs, RoutineBody body, void *owner, bool deterministic)
{
    auto *routine = new Registered{body, minArgs, maxArgs, owner};
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // The engine releases `routine` itself, also when registering fails.
    if (sqlite3_create_function_v2(db, name, -1, flags, routine, call, nullptr, nullptr, release) != SQLITE_OK)
        throw base::Error(QStringLiteral("Não foi possível registrar a função %1").arg(QLatin1String(name)));
}

}
