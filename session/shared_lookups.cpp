/*
 * Two small reads on the caller's connection that treat failure differently: a missing or
 * unreadable logo becomes a null image, while an error reading the server's clock reaches the
 * caller.
 */
#include "session/shared_lookups.h"

#include "session/logo_content.h"
#include "dataaccess/query.h"

using dataaccess::Query;

QImage GetLogotipoEmpresa(dataaccess::Connection &connection, double company)
{
    try {
        Query query(&connection);
        query.SetSQL(QStringList{QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                                 QStringLiteral("WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
        query.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(company);
        query.Open();
        // Emptiness is tested first, so the field is read only when there is a row.
        if (query.IsEmpty() || query.FieldByName(QStringLiteral("LOGOTIPO")).IsNull())
            return {};
        return LogoFromContent(query.FieldByName(QStringLiteral("LOGOTIPO")).AsBytes());
    } catch (const std::exception &) {
        return {};
    }
}

QDateTime GetDataHoraServidor(dataaccess::Connection &connection)
{
    Query query(&connection);
    // The quotes keep the alias in mixed case; Oracle would turn a bare one into DATA.
    query.SetSQL(QStringLiteral("SELECT SYSDATE AS \"Data\" FROM DUAL"));
    query.Open();
    return query.FieldByName(QStringLiteral("Data")).AsDateTime();
}
