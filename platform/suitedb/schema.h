#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace suitedb {

// Tables only the engine itself reads: logins, their companies, and settings.
extern const char *const kUserTable;
extern const char *const kUserCompanyTable;
extern const char *const kSettingTable;

// Setting keys of kSettingTable.
extern const char *const kRolePasswordSetting;
extern const char *const kClockOffsetSetting;
extern const char *const kFormatSetting;

// Creates every object of the suite's contract, its keys and indexes, DUAL and the
// engine's own tables, in an empty database.
void createSuiteSchema(sqlite3 *db);

// The declared type of a contract column of that name ("NUMBER(10)", "DATE"), when
// every contract table that has it declares it alike; empty otherwise.
QString contractColumnType(const QString &column);

// True for a table the engine keeps for itself.
bool isEngineTable(const QString &storedName);

}
