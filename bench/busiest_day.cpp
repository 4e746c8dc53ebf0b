#include "bench/busiest_day.h"

#include "dataaccess/query.h"

QDate busiestDay(dataaccess::Connection &connection)
{
    dataaccess::Query days(&connection);
    // Equal counts go to the earlier date, so repeated runs pick the same day.
    days.SetSQL("SELECT L.DATA, COUNT(*) LOTES FROM KORVA_PEC.LOTE_ABATE L "
                "JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO "
                "WHERE OC.ID_LINHA_PRODUCAO = 1 GROUP BY L.DATA ORDER BY 2 DESC, 1");
    days.Open();
    return days.FieldByName("DATA").AsDateTime().date();
}
