#pragma once

#include <QByteArray>
#include <memory>

struct UsablePlatform {
    QByteArray name;
    // The client connection that proved the display usable, to keep until Qt has made its
    // own: an X server that loses its last client resets, and refuses clients meanwhile.
    std::shared_ptr<void> checkConnection;
};

// The Qt platform the library's own QApplication may use: the first that the host forces
// (QT_QPA_PLATFORM, a ";" list) or, when it forces none, xcb and then wayland, that
// really answers. Qt ends the process when its platform cannot start, so nothing is left
// to it: throws a Portuguese text naming why each candidate was refused.
UsablePlatform FindUsablePlatform();
