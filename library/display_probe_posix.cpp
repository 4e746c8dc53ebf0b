#include "library/display_probe.h"

#include <QDeadlineTimer>
#include <poll.h>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

// How long a compositor may take to answer the check.
const int kAnswerTime = 2000;

// Why the X server on DISPLAY does not take a client, or an empty text when it does; then
// the connection stays open in `taken`.
QString xcbRefusal(std::shared_ptr<void> &taken)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY não definido");
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return QStringLiteral("a tela %1 recusou a conexão ou não responde").arg(QString::fromLocal8Bit(display));
    }
    taken.reset(connection, [](void *open) { xcb_disconnect(static_cast<xcb_connection_t *>(open)); });
    return {};
}

// Whether the peer answers a sync request, as a compositor does, in good time. Qt ends the
// process when something else answers on the socket, and waits for ever when nothing does.
bool answersAsCompositor(wl_display *display)
{
    bool answered = false;
    static const wl_callback_listener listener = {[](void *data, wl_callback *, uint32_t) { *static_cast<bool *>(data) = true; }};
    wl_callback *callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &answered);
    const QDeadlineTimer deadline(kAnswerTime);
    pollfd socket{wl_display_get_fd(display), POLLIN, 0};
    while (!answered && wl_display_flush(display) >= 0 && poll(&socket, 1, static_cast<int>(deadline.remainingTime())) > 0
           && wl_display_dispatch(display) >= 0) {
    }
    wl_callback_destroy(callback);
    return answered;
}

// Why no Wayland compositor takes a client, or an empty text when one does.
QString waylandRefusal()
{
    // Taking the inherited connection to check it would take it from the host and from Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return QStringLiteral("WAYLAND_SOCKET entrega uma conexão herdada, que a biblioteca não pode verificar sem tomá-la do programa hospedeiro");
    wl_display *display = wl_display_connect(nullptr);
    const bool answers = display && answersAsCompositor(display);
    if (display)
        wl_display_disconnect(display);
    if (answers)
        return {};
    const QString name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("wayland-0") : qEnvironmentVariable("WAYLAND_DISPLAY");
    return QStringLiteral("o compositor %1 não responde").arg(name);
}

}

QStringList DefaultPlatforms() { return {QStringLiteral("xcb"), QStringLiteral("wayland")}; }

QString DisplayRefusal(const QString &name, std::shared_ptr<void> &taken)
{
    if (name == u"xcb")
        return xcbRefusal(taken);
    if (name.startsWith(QLatin1String("wayland")))
        return waylandRefusal();
    return QStringLiteral("plataforma que a biblioteca não sabe verificar");
}
