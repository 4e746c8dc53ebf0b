#pragma once

#include "dataaccess/connection.h"

#include <QDateTime>
#include <QImage>

// The logo of company `company`, read on `connection`; a null image when there is none or
// anything fails. A report shows the logo of its line's company, which need not be the
// session's working company.
QImage GetLogotipoEmpresa(dataaccess::Connection &connection, double company);

// The database server's date and time, read on `connection`; throws the database error.
QDateTime GetDataHoraServidor(dataaccess::Connection &connection);
