/*
 * Appends one message to a log file chosen by prefix and day. The clock is read once, so the stamp
 * in the text and the day in the file name agree even around midnight.
 */
#include "session/format_settings.h"
#include "session/global_library.h"
#include "base/errno_text.h"
#include "base/error.h"
#include "output/file_size_signal.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <stdexcept>

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    const QString folder = LogBaseFolder + QStringLiteral("/LogPDV/");
    const QDateTime now = Now();
    const QString prefix = Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome;
    // Without a folder the message is dropped quietly, whereas a failure to open or write the file
    // throws.
    if (!QDir().mkpath(folder))
        return;

    QString text;
    // The markers are matched anywhere in the message, in capitals only, and INICIO wins when both
    // occur. Marked messages get no time stamp, and FIM adds a blank line to close its block.
    if (msg.contains(QLatin1String("INICIO"))) {
        text = msg + QStringLiteral("\r\n");
    } else if (msg.contains(QLatin1String("FIM"))) {
        text = msg + QStringLiteral("\r\n\r\n");
    } else {
        const QString stamp = now.toString(QStringLiteral("dd%1MM%1yyyy HH%2mm%2ss")
                                               .arg(FormatSettings::DateSeparator(), FormatSettings::TimeSeparator()));
        text = stamp + QStringLiteral(" - ") + msg + QStringLiteral("\r\n");
    }

    QFile file(folder + prefix + now.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw base::Error(QStringLiteral("Erro de E/S: não foi possível abrir %1: %2").arg(file.fileName(), WriteErrorText(file)));
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(text);
    bool written = false;
    // A write may only fill QFile's buffer, so the flush is needed for a full disk to show here.
    HoldingFileSizeSignal([&] { written = file.write(bytes) == bytes.size() && file.flush(); });
    if (!written)
        throw base::Error(QStringLiteral("Erro de E/S: não foi possível gravar %1: %2").arg(file.fileName(), WriteErrorText(file)));
}
