#include "base/errno_text.h"

#include <cerrno>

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
    case EINVAL:
        return QStringLiteral("o destino não aceita esta operação");
    case EIO:
        return QStringLiteral("erro de entrada e saída no dispositivo");
    case EPIPE:
        return QStringLiteral("quem lia a saída a fechou");
    case ENOMEM:
        return QStringLiteral("memória insuficiente");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais");
    case ENAMETOOLONG:
        return QStringLiteral("o nome é longo demais");
    case EISDIR:
        return QStringLiteral("é uma pasta");
    default:
        // The C library's own texts are in the process's language, English in most hosts.
        return QStringLiteral("erro %1 do sistema").arg(error);
    }
}
