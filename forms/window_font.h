#pragma once

#include <QFont>

// The framework's window font, "MS Sans Serif" 8 pt, with Liberation Sans standing in
// where it is missing.
QFont WindowFont(bool bold = false);
