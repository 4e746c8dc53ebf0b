#pragma once

#include <QString>

// The password of the database role KORVA_USER, a deployment setting read from the
// environment variable KORVA_ROLE_PASSWORD. Throws when it is missing or holds anything
// but letters, digits and underscores, since it becomes part of a statement. The caller
// wipes the text once used (base::WipeSecret).
QString RolePasswordSetting();
