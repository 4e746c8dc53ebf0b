#include "reportengine_widgets/print_system.h"

#include <QDeadlineTimer>
#include <cups/cups.h>
#include <memory>

namespace reportengine {
namespace {

// How often a wait for the server's answer looks at the deadline, in seconds.
const double kWaitStep = 0.25;

struct Wait {
    QDeadlineTimer deadline;
    bool gaveUp = false;
};

// libcups calls this whenever a wait for the server runs out; 0 gives the request up.
int waitOnUntilTheDeadline(http_t *, void *data)
{
    auto *wait = static_cast<Wait *>(data);
    wait->gaveUp = wait->deadline.hasExpired();
    return wait->gaveUp ? 0 : 1;
}

struct CloseHttp {
    void operator()(http_t *http) const { httpClose(http); }
};

}

bool PrintSystemAnswers(std::chrono::milliseconds time)
{
    Wait wait{QDeadlineTimer(time)};
    // The server, port and encryption Qt's own print support will use on this thread.
    const std::unique_ptr<http_t, CloseHttp> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, static_cast<int>(time.count()), nullptr));
    // Refused at once, or no such socket: absent. A connection still pending at the
    // deadline is a server that does not answer.
    if (!http)
        return !wait.deadline.hasExpired();
    httpSetTimeout(http.get(), kWaitStep, waitOnUntilTheDeadline, &wait);
    ippDelete(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return !wait.gaveUp;
}

QString PrintServerName()
{
    const QString server = QString::fromLocal8Bit(cupsServer());
    return server.startsWith(u'/') ? server : QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

}
