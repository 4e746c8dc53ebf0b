#include "library/application.h"
#include "base/error.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::unique_ptr<QApplication> ownApplication;
int argc = 1;
char applicationName[] = "r101";
char *argv[] = {applicationName, nullptr};

// Whether a local X server answers on DISPLAY (":N", "unix:N", ":N.S"); remote displays
// are taken on trust.
bool localDisplayAnswers(const QByteArray &display)
{
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = display.left(colon);
    if (colon < 0 || (!host.isEmpty() && host != "unix"))
        return true;
    const QByteArray number = display.mid(colon + 1).split('.').first();
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    memcpy(address.sun_path, path.constData(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    close(fd);
    return answers;
}

}

void EnsureApplication()
{
    if (QCoreApplication *existing = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(existing))
            throw base::Error(QStringLiteral("O programa hospedeiro tem uma aplicação Qt sem janelas (QApplication): a janela do relatório não pode ser aberta"));
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const QByteArray display = qgetenv("DISPLAY");
        if (display.isEmpty())
            throw base::Error(QStringLiteral("Não há tela para abrir a janela do relatório (DISPLAY não definido)"));
        if (!localDisplayAnswers(display))
            throw base::Error(QStringLiteral("A tela %1 não responde: a janela do relatório não pode ser aberta")
                                         .arg(QString::fromLocal8Bit(display))
                                         );
    }
    ownApplication = std::make_unique<QApplication>(argc, argv);
}

void ReleaseApplication() { ownApplication.reset(); }
