/*
 * Turns an errno value into a short Portuguese phrase for the user, giving one phrase to codes
 * that come down to the same problem.
 */
#include "output/errno_text.h"

#include <cerrno>
#include <cstring>

QString ErrnoText(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT // Windows' C runtime has no disk quotas
    case EDQUOT:
#endif
        return QStringLiteral("não há espaço no disco");
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho permitido");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("sem permissão de escrita");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    case ENXIO: // opening a FIFO without blocking
        return QStringLiteral("ninguém lê do outro lado");
    case ELOOP:
        return QStringLiteral("há links simbólicos demais em sequência");
    default:
        // Other codes get the C library's own text, which comes in the locale's encoding.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
