#pragma once

#include "dataaccess/connection.h"

#include <QDate>

// The day with the most lots of production line 1.
QDate busiestDay(dataaccess::Connection &connection);
