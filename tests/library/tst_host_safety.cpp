// What a host process meets when it uses the library in ways it should survive: displays
// that cannot be used, an end without LibExit, LibExit from inside a modal launch, calls
// from other threads. Each case runs in a child process, which must end normally.
#include "support/suite_fixture.h"

#include <QLocalServer>
#include <QTcpServer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// An X server that takes only clients with its cookie (Xvfb -auth).
class CookieXServer {
public:
    // Tries display numbers until an Xvfb runs and its socket exists, waiting at most ten seconds
    // for each. Returns false when no number below 600 works. The three public strings describe
    // the server only after it returned true.
    bool start(const QString &folder)
    {
        // The protocol's cookie is 128 bits, 32 hex digits, while a 64-bit number gives at most
        // 16, so zeros fill the left: 1a becomes thirty zeros and 1a.
        const QByteArray cookie = QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(32, '0');
        // The process id spreads parallel runs over 200 to 499: pid 12345 starts at 245. Two runs
        // can still pick the same free number; the server that loses then exits and the loop moves
        // on.
        for (int number = 200 + QCoreApplication::applicationPid() % 300; number < 600; ++number) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            display = QStringLiteral(":%1").arg(number);
            goodAuthority = folder + QStringLiteral("/good.xauth");
            wrongAuthority = folder + QStringLiteral("/wrong.xauth");
            for (const QString &file : {goodAuthority, wrongAuthority})
                QFile(file).open(QIODevice::WriteOnly); // empty, so that xauth only adds
            // Both files name the same display, so only the cookie tells them apart. The good one
            // begins with sixteen zeros and can therefore never equal the 32 letters a.
            addCookie(goodAuthority, cookie);
            addCookie(wrongAuthority, QByteArray(32, 'a'));
            server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-auth"), goodAuthority, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            server.waitForStarted();
            // Xvfb creates its socket when it can take clients, so a running process alone is not
            // enough. qWait keeps the event loop going, which lets QProcess notice an early exit
            // and end the wait.
            for (int tries = 0; tries < 100 && server.state() == QProcess::Running && !QFileInfo::exists(socket); ++tries)
                QTest::qWait(100);
            if (server.state() == QProcess::Running && QFileInfo::exists(socket))
                return true;
            // A QProcess cannot be started while it still runs, so the failed server has to be
            // gone before the next number is tried.
            server.kill();
            server.waitForFinished();
        }
        return false;
    }
    // Asks the server to end, rather than killing it, so that it can remove its lock and socket.
    ~CookieXServer()
    {
        server.terminate();
        server.waitForFinished();
    }

    QString display, goodAuthority, wrongAuthority;

private:
    // Blocks until xauth has ended, so the authority file is complete before Xvfb or a child reads
    // it.
    void addCookie(const QString &file, const QByteArray &cookie)
    {
        QProcess::execute(QStringLiteral("xauth"), {QStringLiteral("-f"), file, QStringLiteral("add"), display,
                                                     QStringLiteral("MIT-MAGIC-COOKIE-1"), QString::fromLatin1(cookie)});
    }
    QProcess server;
};

}

class TestHostSafety : public QObject {
    Q_OBJECT

    SuiteFixture suite;
    // Declared after the fixture and so destroyed before it: the server ends while the fixture
    // that provides the folder of its authority files still exists.
    CookieXServer xServer;
    // Takes connections (while the test waits for its child, into the backlog) and never answers.
    QLocalServer silentSocket;
    // A print server that takes connections and never answers.
    QTcpServer silentPrintServer;

    // Runs host_child with `behaviour`, which must end normally with `status` and print `texts`.
    static void runHostChild(const QProcessEnvironment &env, const QString &behaviour, int status, const QStringList &texts)
    {
        // A failed check returns from this function only, so the calling test goes on with its own
        // checks. Standard error is shown when something fails, but the texts are looked for in
        // standard output alone.
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(HOST_CHILD), {QStringLiteral(R101_LIBRARY), behaviour});
        // A minute is the limit for a child that hangs, for example on a display that never
        // answers.
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        // Comes before the exit code, which means nothing for a process ended by a signal.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(output + errors));
        QVERIFY2(child.exitCode() == status, qPrintable(output + errors));
        for (const QString &text : texts)
            QVERIFY2(output.contains(text), qPrintable(output + errors));
    }

private slots:
    // Runs before the data functions, which need the display number, the socket's name and the
    // print server's port when they build their rows.
    void initTestCase()
    {
        suite.load(QStringLiteral("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, SIF) VALUES (1, '1234');\n"));
        QVERIFY(xServer.start(suite.folder()));
        QVERIFY(silentSocket.listen(suite.folder() + QStringLiteral("/silent-compositor")));
        // No port is given, so the system picks a free one, read later with serverPort().
        QVERIFY(silentPrintServer.listen(QHostAddress::LocalHost));
    }

    void theHostSurvives_data()
    {
        QTest::addColumn<QStringList>("environment"); // NAME=VALUE sets, -NAME removes
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("texts");
        const QString noDisplay = QStringLiteral("Não há tela utilizável para abrir a janela do relatório");
        const QString modal = QStringLiteral("modal launch");
        // Without these two variables, DISPLAY alone decides which display the child finds.
        const QStringList noPlatform{"-QT_QPA_PLATFORM", "-WAYLAND_DISPLAY"};
        const QString display = "DISPLAY=" + xServer.display;
        const QString refused = QStringLiteral("xcb: a tela %1 recusou a conexão ou não responde").arg(xServer.display);

        QTest::newRow("xcb forced without DISPLAY")
            << QStringList{"QT_QPA_PLATFORM=xcb", "-DISPLAY"} << modal << 1 << QStringList{noDisplay, "xcb: DISPLAY não definido"};
        // Names under .invalid never resolve, so this host cannot exist on any network.
        QTest::newRow("unreachable remote display")
            << noPlatform + QStringList{"DISPLAY=nonexistent.invalid:0"} << modal << 1
            << QStringList{"xcb: a tela nonexistent.invalid:0 recusou a conexão ou não responde"};
        // The authority file named here is never created. The server is running, so the refusal
        // comes from the missing cookie and not from an absent display.
        QTest::newRow("X server, cookie missing")
            << noPlatform + QStringList{display, "XAUTHORITY=" + suite.folder() + "/none.xauth"} << modal << 1 << QStringList{refused};
        QTest::newRow("X server, wrong cookie")
            << noPlatform + QStringList{display, "XAUTHORITY=" + xServer.wrongAuthority} << modal << 1 << QStringList{refused};
        // Differs from the row above only in the authority file, which shows that the cookie
        // decided there.
        QTest::newRow("X server, its cookie")
            << noPlatform + QStringList{display, "XAUTHORITY=" + xServer.goodAuthority} << modal << 0 << QStringList{"launch: 0 \n", "LibExit: 0"};
        // With no platform named, both are checked, and the text must give the reason for each.
        QTest::newRow("only WAYLAND_DISPLAY, no compositor")
            << QStringList{"-QT_QPA_PLATFORM", "-DISPLAY", "WAYLAND_DISPLAY=no-compositor-here"} << modal << 1
            << QStringList{noDisplay, "xcb: DISPLAY não definido", "wayland: "};
        QTest::newRow("wayland forced, no compositor")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=no-compositor-here"} << modal << 1 << QStringList{noDisplay, "wayland: "};
        // WAYLAND_SOCKET carries the number of a descriptor that is already open, here 0, the
        // child's standard input. The library has to decline it and say so.
        QTest::newRow("wayland, a connection inherited by the host")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=no-compositor-here", "WAYLAND_SOCKET=0"} << modal << 1
            << QStringList{noDisplay, "wayland: WAYLAND_SOCKET entrega uma conexão herdada"};
        // Connecting succeeds, because the system queues the connection in the backlog. Only a
        // time limit on the answer can end this check.
        QTest::newRow("wayland, a socket that answers nothing")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + silentSocket.fullServerName()} << modal << 1
            << QStringList{noDisplay, QStringLiteral("wayland: o compositor %1 não responde").arg(silentSocket.fullServerName())};
        QTest::newRow("a platform that cannot be checked")
            << QStringList{"QT_QPA_PLATFORM=eglfs"} << modal << 1 << QStringList{"eglfs: plataforma que a biblioteca não sabe verificar"};
        // Qt tries the platforms of such a list in order. With no DISPLAY xcb drops out, and
        // offscreen must still open the window.
        QTest::newRow("a platform list, the second usable")
            << QStringList{"QT_QPA_PLATFORM=xcb;offscreen", "-DISPLAY"} << modal << 0 << QStringList{"launch: 0 \n"};

        // An empty list leaves the child the test's own environment, to which only R101_BLOCK is
        // added.
        QTest::newRow("modal launch, no LibExit") << QStringList{} << QStringLiteral("modal launch, no LibExit") << 0 << QStringList{"launch: 0 \n"};
        QTest::newRow("non-modal launch, no LibExit")
            << QStringList{} << QStringLiteral("non-modal launch, no LibExit") << 0 << QStringList{"launch: 0 \n"};
        // The expected text is one run of lines, so it checks the order too: LibExit returns
        // first, then the launch it interrupted, and a second LibExit still gives 0.
        QTest::newRow("LibExit inside a modal launch")
            << QStringList{} << QStringLiteral("LibExit inside a modal launch") << 0 << QStringList{"LibExit inside: 0 \nlaunch: 0 \nLibExit: 0 \n"};
        QTest::newRow("LibExit inside a non-modal window's preview")
            << QStringList{} << QStringLiteral("LibExit inside a non-modal window's preview") << 0
            << QStringList{"LibExit inside: 0 \nreport windows left: 0\nLibExit: 0 \n"};
        QTest::newRow("LibExit inside a non-modal window's print dialog")
            << QStringList{} << QStringLiteral("LibExit inside a non-modal window's print dialog") << 0
            << QStringList{"LibExit inside: 0 \nreport windows left: 0\nLibExit: 0 \n"};
        QTest::newRow("LibExit after the host's QApplication")
            << QStringList{} << QStringLiteral("LibExit after the host's QApplication") << 0 << QStringList{"launch: 0 \nLibExit: 0 \n"};

        const QString wrongThread = QStringLiteral("Chamada recusada: as funções da biblioteca pertencem à linha de execução que as chamou primeiro");
        // The refused call must not disturb the owner: SetEmpresa and LibExit from the first
        // thread still return 0.
        QTest::newRow("a call from a second thread")
            << QStringList{} << QStringLiteral("second thread") << 1
            << QStringList{"SetEmpresa from a second thread: 1 " + wrongThread, "SetEmpresa: 0 \n", "LibExit: 0 \n"};
        // The launch has to succeed without waiting for this server. theHostSurvives checks
        // besides that no connection reached it.
        QTest::newRow("a print server that never answers")
            << QStringList{QStringLiteral("CUPS_SERVER=127.0.0.1:%1").arg(silentPrintServer.serverPort())} << modal << 0
            << QStringList{"launch: 0 \n", "LibExit: 0 \n"};
        // The worker's end frees the library for another thread: the next DBSyncXE succeeds, and
        // from then on a third thread is refused.
        QTest::newRow("a worker called first and ended")
            << QStringList{} << QStringLiteral("a worker called first and ended") << 0
            << QStringList{"DBSyncXE from a worker: 0 \n", "DBSyncXE: 0 \n", "SetEmpresa from a later thread: 1 Chamada recusada",
                           "LibExit: 0 \n"};
        QTest::newRow("the host's locale, signals, umask, folder and environment kept")
            << QStringList{"LC_ALL=C.UTF-8"} << QStringLiteral("process state kept") << 0
            << QStringList{"process state changes after the launch: 0", "process state changes after LibExit: 0",
                           "process state changes after unloading: 0"};
        QTest::newRow("the host's Qt locale, translators, style, palette, font and loop kept")
            << QStringList{"LC_ALL=C"} << QStringLiteral("the host's Qt state kept") << 0
            << QStringList{"process state changes after loading: 0", "process state changes after the launch: 0",
                           "the host's loop went on", "process state changes after closing the window: 0",
                           "process state changes after LibExit: 0", "process state changes after unloading: 0"};
        // Once dlclose has returned, none of the library's memory ranges may still be mapped, and
        // the host's event loop has to go on without it.
        QTest::newRow("unloaded without LibExit under the host's loop")
            << QStringList{} << QStringLiteral("unloaded without LibExit under the host's loop") << 0
            << QStringList{"launch: 0 \n", "dlclose: 0", "still mapped: 0 of", "the host lived on"};
        QTest::newRow("non-modal launch, unloaded without LibExit, loaded again")
            << QStringList{} << QStringLiteral("non-modal launch, unloaded without LibExit, loaded again") << 0
            << QStringList{"dlclose: 0\nranges of the unloaded library still mapped: 0 of", "the host lived on", "LibExit: 0 \n"};
        // R101_LOGIN_SECRET tells the child which login password to look for. The role password
        // must be gone as soon as the connection stands, the login password only after LibExit.
        QTest::newRow("secrets wiped once used")
            << QStringList{QStringLiteral("R101_LOGIN_SECRET=%1").arg(QLatin1String(SuiteFixture::kPassword))} << QStringLiteral("secrets wiped") << 0
            << QStringList{"role password copies once connected: 0", "LibExit: 0 \n", "role password copies after LibExit: 0",
                           "login password copies after LibExit: 0"};
        // The long name must reach neither the error text in full nor crash the host: the text
        // stays within 1000 bytes.
        QTest::newRow("a server name of 100 MB") << QStringList{} << QStringLiteral("a server name of 100 MB") << 1
                                                 << QStringList{"LibLastError within 1000 bytes: yes; \"xxxxxxxxxx"};
        // Just one of the four may become the owner, and the DBSyncXE that follows is refused as
        // coming from the wrong thread.
        QTest::newRow("four threads at once") << QStringList{} << QStringLiteral("four threads at once") << 1
                                              << QStringList{"1 of 4 succeeded", "DBSyncXE: 1 " + wrongThread};
    }
    void theHostSurvives()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, behaviour);
        QFETCH(int, status);
        QFETCH(QStringList, texts);
#ifdef __SANITIZE_ADDRESS__
        if (behaviour == u"secrets wiped")
            QSKIP("AddressSanitizer keeps its own copy of the environment, passwords included, where the scan finds it");
#endif
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("R101_BLOCK"), QString::fromUtf8(suite.parameterBlock()));
        // Applied in order. Only the first equals sign splits a change, so a value may contain
        // more: A=b=c sets A to b=c.
        for (const QString &change : environment) {
            if (change.startsWith(u'-'))
                env.remove(change.mid(1));
            else
                env.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
        }
        runHostChild(env, behaviour, status, texts);
        // A connection made while the child ran would still wait in the backlog, so polling with
        // no wait finds it.
        QVERIFY2(!silentPrintServer.waitForNewConnection(0), "a launch asked the print system");
    }

    // A write past the host's file-size limit fails with a text, where SIGXFSZ would end the
    // host; the earlier Report.pdf keeps its bytes and the host's signal mask is as it was.
    void aWritePastTheFileSizeLimitFailsWithAText_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("DBSyncXE, the database's shared memory past the limit")
            << QStringLiteral("DBSyncXE past the file-size limit") << 1 << QStringList{"DBSyncXE: 1 Não foi possível ler o banco da suíte"};
        QTest::newRow("printing to Report.pdf past the limit")
            << QStringLiteral("print past the file-size limit") << 0
            << QStringList{"Report.pdf: o arquivo passa do tamanho permitido", "SIGXFSZ blocked after printing: no", "LibExit: 0"};
    }
    // Gives the child its own database and home folder, so that a write cut short can touch
    // neither the suite's file nor the real Documents folder.
    void aWritePastTheFileSizeLimitFailsWithAText()
    {
        QFETCH(QString, behaviour);
        QFETCH(int, status);
        QFETCH(QStringList, texts);
        // A copy no connection holds open: the first to open it makes its shared memory.
        QTemporaryDir home;
        const QString database = home.filePath("suite.db");
        // The -wal file is copied when there is one, since it may hold changes not yet in the main
        // file. The -shm file is left out on purpose, so that the child has to create it.
        for (const QString own : {"", "-wal"})
            QVERIFY(!QFile::exists(suite.path() + own) || QFile::copy(suite.path() + own, database + own));
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        // This folder becomes the child's Documents through HOME, so its Report.pdf meets a file
        // that is already there.
        const QString printed = home.filePath("Documents/Report.pdf");
        QFile earlier(printed);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier report");
        earlier.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the path changes; user, password and company stay those of the fixture's block.
        env.insert(QStringLiteral("R101_BLOCK"), QString::fromUtf8(suite.parameterBlock()).replace(suite.path(), database));
        env.insert(QStringLiteral("HOME"), home.path());
        runHostChild(env, behaviour, status, texts);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("the earlier report"));
        // Hidden entries are listed as well, so a temporary file left by the failed print would
        // show up.
        QCOMPARE(QDir(home.filePath("Documents")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Report.pdf"});
    }
};

// This process needs no display of its own; each child chooses its platform from the environment
// it is given.
QTEST_GUILESS_MAIN(TestHostSafety)
#include "tst_host_safety.moc"
