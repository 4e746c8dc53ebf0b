/*
 * Turns the result code of a client call into a plain return or an exception. For OCI_ERROR, check
 * reads the message from the error handle and also notes in lost_ whether its code means a broken
 * connection, which the owner can ask for after catching the exception.
 */
#include "oracle/oci_calls.h"

#include "base/error.h"

#include <algorithm>

namespace oracle {
namespace {

// The server's codes for a session that is gone: the next use logs on anew.
bool meansConnectionLost(sb4 code)
{
    static const sb4 codes[] = {28, 1012, 1041, 1092, 3113, 3114, 3135, 12152, 12537, 12547, 12570, 12583, 56600};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

}

QString OciCalls::errorText(const OciClient &client, void *handle, ub4 handleType, sb4 *code)
{
    OraText text[3072] = {};
    sb4 number = 0;
    if (client.ErrorGet(handle, 1, nullptr, &number, text, sizeof text, handleType) != OCI_SUCCESS)
        return QStringLiteral("O cliente Oracle falhou sem dizer o motivo");
    // Left untouched when no record can be read; check starts from 0, which is not among the codes
    // for a lost connection.
    if (code)
        *code = number;
    return QString::fromUtf8(reinterpret_cast<const char *>(text)).trimmed();
}

sword OciCalls::check(sword result)
{
    switch (result) {
    case OCI_SUCCESS:
    case OCI_SUCCESS_WITH_INFO:
        return result;
    case OCI_ERROR: {
        sb4 code = 0;
        const QString text = errorText(client_, error_, OCI_HTYPE_ERROR, &code);
        // Once set it stays set, so a later ordinary error cannot hide the break.
        lost_ = lost_ || meansConnectionLost(code);
        throw base::Error(text);
    }
    case OCI_INVALID_HANDLE:
        throw base::Error(QStringLiteral("O cliente Oracle recusou um handle inválido"));
    default:
        throw base::Error(QStringLiteral("O cliente Oracle respondeu %1, que o relatório não espera").arg(result));
    }
}

}
