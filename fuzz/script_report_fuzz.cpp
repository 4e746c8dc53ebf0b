// A data script loaded into a suite database file of its own and, when it loads, the R101
// report of the day of its first lot, on that lot's line, run by a logged-in session as the
// library runs it: statements, counts, pages, then the PDF and CSV bytes. The report may
// refuse with a text; anything else stops the run.
#include "base/error.h"
#include "fuzz/fresh_load.h"
#include "fuzz/fresh_suite_file.h"
#include "fuzz/fuzz_target.h"
#include "resumo_desclassificacoes/resumo_desclassificacoes.h"
#include "resumo_desclassificacoes/resumo_export.h"
#include "session/global_library.h"
#include "suitedb/admin.h"
#include "suitedb/oracle_date.h"
#include "suitedb/schema.h"

#include <QGuiApplication>
#include <optional>

namespace {

void startApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "script_report_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

// The line and day of the first lot loaded; the fuzz login is let work for every company
// loaded, so the report reads what was loaded rather than refusing it.
std::optional<RunKey> firstLotDay(const QString &path)
{
    suitedb::Admin admin = suitedb::Admin::open(path);
    const database::ResultSet lots = admin.execute(QStringLiteral(
        "SELECT OC.ID_LINHA_PRODUCAO, L.DATA FROM KORVA_PEC.LOTE_ABATE L "
        "JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
        "WHERE OC.ID_LINHA_PRODUCAO IS NOT NULL AND L.DATA IS NOT NULL ORDER BY L.ID_LOTE_ABATE"));
    if (lots.rows.isEmpty())
        return std::nullopt;
    admin.execute(QStringLiteral("INSERT INTO \"%1\" (USUARIO, CODIGO_EMPRESA) SELECT DISTINCT :u, CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA")
                      .arg(QLatin1String(suitedb::kUserCompanyTable)),
                  {{QStringLiteral("u"), QLatin1String(fuzz::kUser)}});
    const QDateTime day = suitedb::dateFromStored(lots.rows[0][1].toString());
    FUZZ_REQUIRE(day.isValid());
    return RunKey{lots.rows[0][0].toDouble(), day.date()};
}

void runReport(const QString &path, const RunKey &key)
{
    TGlobal_Library session;
    dataaccess::ConnectionParams &params = session.DBXConnection.Params();
    params.SetValue(QStringLiteral("Database"), path);
    params.SetValue(QStringLiteral("User_Name"), QLatin1String(fuzz::kUser));
    params.SetValue(QStringLiteral("Password"), QLatin1String(fuzz::kPassword));
    session.DBXConnection.Open();
    ResumoDesclassificacoes report(session.DBXConnection);
    try {
        report.OpenLinhaProducao();
        report.Run(key);
    } catch (const base::Error &e) {
        FUZZ_REQUIRE(!e.text().isEmpty());
        return;
    }
    const QByteArray pdf = ResumoPdf(report);
    FUZZ_REQUIRE(pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF"));
    const QByteArray csv = ResumoCsv(ResumoTableOf(report));
    FUZZ_REQUIRE(csv.startsWith("\xEF\xBB\xBF") && csv.endsWith("\r\n"));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startApplication();
    const auto path = fuzz::loadIntoFreshFile(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!path)
        return 0;
    if (const auto key = firstLotDay(*path))
        runReport(*path, *key);
    return 0;
}
