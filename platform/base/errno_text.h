#pragma once

#include <QString>

class QFileDevice;

// The user's text for a C library error number (errno) met in writing a file.
QString ErrnoText(int error);

// Why opening, reading or writing `file` has just failed, in the user's words. Call it right
// after the failure: on POSIX it reads errno, as Qt's own texts are English on most machines.
QString ReadErrorText(const QFileDevice &file);
QString WriteErrorText(const QFileDevice &file);
