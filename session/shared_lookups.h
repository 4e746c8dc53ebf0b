#pragma once

#include <QDateTime>
#include <QImage>

// The working company's logo; a null image when there is none or anything fails.
QImage GetLogotipoEmpresa();

// The database server's date and time; throws the database error.
QDateTime GetDataHoraServidor();
