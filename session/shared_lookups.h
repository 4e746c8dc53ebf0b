#pragma once

#include "dataaccess/connection.h"

#include <QDateTime>
#include <QImage>

// The working company's logo, read on `connection`; a null image when there is none or
// anything fails.
QImage GetLogotipoEmpresa(dataaccess::Connection &connection);

// The database server's date and time, read on `connection`; throws the database error.
QDateTime GetDataHoraServidor(dataaccess::Connection &connection);
