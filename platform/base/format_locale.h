#pragma once

#include <QLocale>

namespace base {

// The locale the library writes and reads numbers and dates in: the process's default, or
// pt_BR when that is C/POSIX (usual on servers and in containers), for the report is
// Brazilian. Its own object: the process's default belongs to the host.
inline QLocale FormatLocale()
{
    const QLocale process;
    return process.language() == QLocale::C ? QLocale(QLocale::Portuguese, QLocale::Brazil) : process;
}

}
