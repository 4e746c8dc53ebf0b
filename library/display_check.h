#pragma once

#include <QByteArray>

// The Qt platform the library's own QApplication may use: the first that the host forces
// (QT_QPA_PLATFORM, a ";" list) or, when it forces none, xcb and then wayland, that
// really answers. Qt ends the process when its platform cannot start, so nothing is left
// to it: throws a Portuguese text naming why each candidate was refused.
QByteArray UsablePlatform();
