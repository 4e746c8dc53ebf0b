// Times logons to a suite database in interleaved rounds: an unknown user, a known user
// with a wrong password, and the right password with the role enabled as every connect
// enables it. Prints the medians and the ratios that matter: unknown user / wrong
// password (timing must not tell which users exist: about 1) and a later connect / the
// first connect of the process (the role password is verified once per process).
// Usage: bench_logon DATABASE USER [ROUNDS] (password in KORVA_PASSWORD, role password in
// KORVA_ROLE_PASSWORD); bench/run_logon_bench.sh makes the database.
#include "base/error.h"
#include "suitedb/session.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ms(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void refused(const QString &database, const QString &user, const QString &password)
{
    try {
        suitedb::Session::logon(database, user, password);
    } catch (const base::Error &) {
        return;
    }
    std::fprintf(stderr, "the logon of %s was not refused\n", qPrintable(user));
    std::exit(1);
}

}

int main(int argc, char **argv)
{
    const int rounds = argc == 4 ? std::atoi(argv[3]) : 15;
    if ((argc != 3 && argc != 4) || rounds < 1) {
        std::fprintf(stderr, "usage: bench_logon DATABASE USER [ROUNDS]\n");
        return 2;
    }
    const QString database = QString::fromLocal8Bit(argv[1]);
    const QString user = QString::fromLocal8Bit(argv[2]);
    const QString password = qEnvironmentVariable("KORVA_PASSWORD");
    const QString setRole = QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1").arg(qEnvironmentVariable("KORVA_ROLE_PASSWORD"));
    const auto connect = [&] { suitedb::Session::logon(database, user, password)->execute(setRole, {}); };

    const double first = ms(connect);
    QList<double> unknown, wrong, later;
    for (int i = 0; i < rounds; ++i) {
        unknown << ms([&] { refused(database, QStringLiteral("NO_SUCH_USER_%1").arg(i), password); });
        wrong << ms([&] { refused(database, user, password + QStringLiteral("_wrong")); });
        later << ms(connect);
    }
    std::printf("medians of %d interleaved rounds\n", rounds);
    std::printf("unknown user:                  %7.1f ms\n", median(unknown));
    std::printf("known user, wrong password:    %7.1f ms\n", median(wrong));
    std::printf("first connect with the role:   %7.1f ms\n", first);
    std::printf("later connects with the role:  %7.1f ms\n", median(later));
    std::printf("ratio unknown user / wrong password: %.2f\n", median(unknown) / median(wrong));
    std::printf("ratio later connect / first connect: %.2f\n", median(later) / first);
    return 0;
}
