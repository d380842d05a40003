// The shut-down service over logind, against a fake login manager on a private
// bus that stands in for the system bus.
#include <QtTest>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/system/bus_probe.h"
#include "platform/system/power.h"

namespace {

const char kFakeConnection[] = "pellomire-fake-logind";
const char kLogindService[] = "org.freedesktop.login1";
const char kLogindPath[] = "/org/freedesktop/login1";
const char kLogindInterface[] = "org.freedesktop.login1.Manager";
// Set in the environment of the child process that calls the service on the
// buses its environment names.
const char kChildVariable[] = "PELLOMIRE_POWER_TEST_CHILD";

// A bus that takes connections and never answers, as a stalled system bus
// does: a listening Unix socket whose connections nobody answers.
class StalledBus {
public:
    explicit StalledBus(const QString& path) : path_(path.toLocal8Bit()) {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (listener_ < 0 || static_cast<std::size_t>(path_.size()) >= sizeof address.sun_path) return;
        std::copy(path_.begin(), path_.end(), address.sun_path);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0) {
            close(listener_);
            listener_ = -1;
        }
    }
    ~StalledBus() {
        for (int fd : {accepted_, listener_})
            if (fd >= 0) close(fd);
    }
    StalledBus(const StalledBus&) = delete;
    StalledBus& operator=(const StalledBus&) = delete;

    bool Listening() const { return listener_ >= 0; }
    QString Address() const { return "unix:path=" + QString::fromLocal8Bit(path_); }
    // Whether someone has connected; the connection is kept, unanswered.
    bool TookAConnection() {
        if (accepted_ < 0) accepted_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return accepted_ >= 0;
    }

private:
    QByteArray path_;
    int listener_ = -1;
    int accepted_ = -1;
};

// Stands in for logind: records each call as "Interface.Method(argument)".
class FakeLoginManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls;

public slots:
    void PowerOff(bool interactive) { Record("PowerOff", interactive); }
    void Reboot(bool interactive) { Record("Reboot", interactive); }
    // Answered in turn after every call sent before it on the same connection.
    void Ping() {}

private:
    void Record(const char* method, bool interactive) {
        calls << QStringLiteral("%1.%2(%3)")
                     .arg(message().interface(), QLatin1String(method),
                          interactive ? QLatin1String("true") : QLatin1String("false"));
    }
};

} // namespace

class PowerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void sends_the_logind_call_for_the_flags_data();
    void sends_the_logind_call_for_the_flags();
    void other_flags_send_nothing_data();
    void other_flags_send_nothing();
    void with_no_bus_the_request_is_dropped();
    void without_a_session_bus_the_call_still_reaches_the_system_bus();
    void a_stalled_bus_holds_up_neither_the_event_loop_nor_the_end();
    void whether_a_bus_answers_data();
    void whether_a_bus_answers();
    void an_escaped_socket_path_is_found();

private:
    // Starts this program as the child with the environment changed by
    // `variables` (name, value).
    void StartChild(QProcess& child, const QList<QPair<QString, QString>>& variables);
    // Waits, while this process keeps answering on the bus, until the child has
    // ended well; `printed` is what it printed.
    void FinishChild(QProcess& child, QString& printed);
    void RunChild(const QList<QPair<QString, QString>>& variables, QString& printed);

    // Waits until the fake has answered a call sent on the system-bus
    // connection after everything the service sent, so that all of it has
    // been recorded.
    void FlushCallsToFake();

    QProcess daemon_;
    QString busAddress_;
    FakeLoginManager manager_;
};

void PowerTest::initTestCase() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address")});
    // The bus goes with this test if it dies before cleanupTestCase.
    daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.start();
    QVERIFY2(daemon_.waitForStarted(), qPrintable("cannot start dbus-daemon: " + daemon_.errorString()));
    // Its standard error is shown only when it fails: it also reports harmless
    // things, such as a file-descriptor limit it may not raise in a container.
    while (!daemon_.canReadLine()) {
        QVERIFY2(daemon_.waitForReadyRead(10000),
                 qPrintable("dbus-daemon printed no address; it said: " +
                            QString::fromLocal8Bit(daemon_.readAllStandardError())));
    }
    const QString address = QString::fromLocal8Bit(daemon_.readLine().trimmed());
    QVERIFY2(!address.isEmpty(), "dbus-daemon printed an empty address");
    busAddress_ = address;

    // Before anything in this process opens the system bus, which then stays
    // on this address for the life of the process.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toLocal8Bit());

    QDBusConnection fake = QDBusConnection::connectToBus(address, kFakeConnection);
    QVERIFY2(fake.isConnected(), qPrintable("the fake cannot connect to " + address + ": " + fake.lastError().message()));
    QVERIFY2(fake.registerService(kLogindService),
             qPrintable("the fake cannot own org.freedesktop.login1: " + fake.lastError().message()));
    QVERIFY2(fake.registerObject(kLogindPath, &manager_, QDBusConnection::ExportAllSlots),
             "the fake cannot export /org/freedesktop/login1");

    QDBusConnection system = QDBusConnection::systemBus();
    QVERIFY2(system.isConnected(),
             qPrintable("the system bus connection did not reach " + address + ": " + system.lastError().message()));
    QVERIFY2(system.interface()->isServiceRegistered(fake.baseService()),
             "the system bus connection is not on the private bus (the system bus was opened before the "
             "address was set)");
}

void PowerTest::cleanupTestCase() {
    QDBusConnection::disconnectFromBus(kFakeConnection);
    daemon_.terminate();
    if (!daemon_.waitForFinished(10000)) daemon_.kill();
}

// A call left over from a failed case must not count for the next.
void PowerTest::init() {
    FlushCallsToFake();
    manager_.calls.clear();
}

void PowerTest::FlushCallsToFake() {
    const QDBusMessage ping = QDBusMessage::createMethodCall(kLogindService, kLogindPath, kLogindInterface,
                                                             QStringLiteral("Ping"));
    QDBusPendingCall pending = QDBusConnection::systemBus().asyncCall(ping);
    QTRY_VERIFY2(pending.isFinished(), "the fake login manager did not answer Ping");
    QVERIFY2(!pending.isError(), qPrintable("Ping to the fake failed: " + pending.error().message()));
}

void PowerTest::sends_the_logind_call_for_the_flags_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("reserved");
    QTest::addColumn<QString>("expectedCall");
    const QString powerOff = QStringLiteral("org.freedesktop.login1.Manager.PowerOff(true)");
    const QString reboot = QStringLiteral("org.freedesktop.login1.Manager.Reboot(true)");
    QTest::newRow("1 shuts down") << 1 << -1 << powerOff;
    QTest::newRow("2 restarts") << 2 << -1 << reboot;
    QTest::newRow("3 restarts") << 3 << -1 << reboot;
    QTest::newRow("reserved value is ignored") << 1 << 0 << powerOff;
}

void PowerTest::sends_the_logind_call_for_the_flags() {
    QFETCH(int, flags);
    QFETCH(int, reserved);
    QFETCH(QString, expectedCall);
    os::LogindPowerService service;

    QVERIFY2(service.ExitWindowsEx(flags, reserved), "ExitWindowsEx reported that nothing was sent");

    QTRY_COMPARE(manager_.calls.join(QLatin1String(", ")), expectedCall);
    FlushCallsToFake();
    QCOMPARE(manager_.calls.join(QLatin1String(", ")), expectedCall); // exactly one call
}

void PowerTest::other_flags_send_nothing_data() {
    QTest::addColumn<int>("flags");
    QTest::newRow("0") << 0;
    QTest::newRow("4") << 4;
    QTest::newRow("5 (1 with another bit)") << 5;
    QTest::newRow("-1") << -1;
}

void PowerTest::other_flags_send_nothing() {
    QFETCH(int, flags);
    os::LogindPowerService service;

    QVERIFY2(!service.ExitWindowsEx(flags, -1), "ExitWindowsEx reported a request sent");

    FlushCallsToFake();
    QCOMPARE(manager_.calls.join(QLatin1String(", ")), QString());
}

void PowerTest::StartChild(QProcess& child, const QList<QPair<QString, QString>>& variables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, QStringLiteral("1"));
    for (const auto& [name, value] : variables) environment.insert(name, value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
}

void PowerTest::FinishChild(QProcess& child, QString& printed) {
    // Not waitForFinished: the fake in this process answers the child's calls.
    QTRY_VERIFY2_WITH_TIMEOUT(child.state() == QProcess::NotRunning, "the child calling ExitWindowsEx(1) did not finish",
                              60000);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    printed += QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

void PowerTest::RunChild(const QList<QPair<QString, QString>>& variables, QString& printed) {
    QProcess child;
    StartChild(child, variables);
    FinishChild(child, printed);
}

// The system bus address is fixed once a process has opened it, so a child
// process with an address where no bus listens makes the call. The request
// goes nowhere, unseen, and the program goes on and ends as always.
void PowerTest::with_no_bus_the_request_is_dropped() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString printed;
    RunChild({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), "unix:path=" + dir.filePath("no-bus")}}, printed);
    QCOMPARE(printed, QStringLiteral("ExitWindowsEx(1) returned true, then the event loop turned"));
}

// A desktop without a session bus still gets its shut-down request.
void PowerTest::without_a_session_bus_the_call_still_reaches_the_system_bus() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString printed;
    RunChild({{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + dir.filePath("no-session-bus")}}, printed);
    QCOMPARE(printed, QStringLiteral("ExitWindowsEx(1) returned true, then the event loop turned"));
    QTRY_COMPARE(manager_.calls.join(QLatin1String(", ")), QStringLiteral("org.freedesktop.login1.Manager.PowerOff(true)"));
}

// A system bus that takes the connection and never answers: the request waits
// for it off the user-interface thread, the event loop goes on meanwhile, and
// the request is dropped in the end, so that the program can end.
void PowerTest::a_stalled_bus_holds_up_neither_the_event_loop_nor_the_end() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StalledBus bus(dir.filePath("stalled-bus"));
    QVERIFY2(bus.Listening(), "cannot listen on a Unix socket for the stalled bus");
    QProcess child;
    StartChild(child, {{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.Address()}});
    QTRY_VERIFY2_WITH_TIMEOUT(child.canReadLine() || child.state() == QProcess::NotRunning,
                              "the child calling ExitWindowsEx(1) printed nothing", 30000);
    QString printed = QString::fromUtf8(child.readLine()).trimmed();
    QCOMPARE(printed, QStringLiteral("ExitWindowsEx(1) returned true, then the event loop turned"));
    QTRY_VERIFY2(bus.TookAConnection(), "the request never tried the stalled bus");
    // The bus stays silent; the child ends all the same.
    FinishChild(child, printed);
}

void PowerTest::whether_a_bus_answers_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("answers");
    QTest::newRow("a bus") << "<bus>" << true;
    QTest::newRow("a stalled bus") << "<stalled>" << false;
    QTest::newRow("no socket") << "unix:path=<dir>/none" << false;
    QTest::newRow("no address") << "" << false;
    QTest::newRow("no socket, then a bus") << "unix:path=<dir>/none;<bus>" << true;
    QTest::newRow("a stalled bus, then a bus") << "<stalled>;<bus>" << false;
    QTest::newRow("no abstract socket") << "unix:abstract=<dir>/none,guid=0123" << false;
    QTest::newRow("another kind, left to the bus library") << "tcp:host=127.0.0.1,port=9" << true;
}

void PowerTest::whether_a_bus_answers() {
    QFETCH(QString, address);
    QFETCH(bool, answers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StalledBus stalled(dir.filePath("stalled"));
    QVERIFY(stalled.Listening());
    address.replace("<bus>", busAddress_).replace("<stalled>", stalled.Address()).replace("<dir>", dir.path());
    QCOMPARE(os::BusAnswers(address.toStdString(), 100), answers);
}

void PowerTest::an_escaped_socket_path_is_found() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StalledBus stalled(dir.filePath("a stalled,bus"));
    QVERIFY(stalled.Listening());
    QVERIFY(!os::BusAnswers(("unix:path=" + dir.path() + "/a%20stalled%2cbus").toStdString(), 100));
    QVERIFY2(stalled.TookAConnection(), "the probe did not find the socket of the escaped path");
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // The service sees its request off before it goes.
        os::LogindPowerService service;
        const bool sent = service.ExitWindowsEx(1, -1);
        bool turned = false;
        QTimer::singleShot(0, &application, [&] {
            turned = true;
            application.quit();
        });
        application.exec();
        std::printf("ExitWindowsEx(1) returned %s%s\n", sent ? "true" : "false",
                    turned ? ", then the event loop turned" : "");
        std::fflush(stdout);
        return 0;
    }
    PowerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "system_power_test.moc"
