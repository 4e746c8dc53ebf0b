#pragma once

#include <QString>

// The user's text for a C library error number (errno).
QString ErrnoText(int error);
