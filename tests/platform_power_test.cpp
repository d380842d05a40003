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

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>

#include "platform/power.h"

namespace {

const char kFakeConnection[] = "pellomire-fake-logind";
const char kLogindService[] = "org.freedesktop.login1";
const char kLogindPath[] = "/org/freedesktop/login1";
const char kLogindInterface[] = "org.freedesktop.login1.Manager";
// Set in the environment of the child process that calls the service on the
// buses its environment names.
const char kChildVariable[] = "PELLOMIRE_POWER_TEST_CHILD";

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
    void with_no_bus_nothing_is_sent();
    void without_a_session_bus_the_call_still_reaches_the_system_bus();

private:
    // Runs this program as the child with the environment changed by `variables`
    // (name, value), while this process keeps answering on the bus; `printed`
    // is what the child printed.
    void RunChild(const QList<QPair<QString, QString>>& variables, QString& printed);

    // Waits until the fake has answered a call sent on the system-bus
    // connection after everything the service sent, so that all of it has
    // been recorded.
    void FlushCallsToFake();

    QProcess daemon_;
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
    forms::LogindPowerService service;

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
    forms::LogindPowerService service;

    QVERIFY2(!service.ExitWindowsEx(flags, -1), "ExitWindowsEx reported a request sent");

    FlushCallsToFake();
    QCOMPARE(manager_.calls.join(QLatin1String(", ")), QString());
}

void PowerTest::RunChild(const QList<QPair<QString, QString>>& variables, QString& printed) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, QStringLiteral("1"));
    for (const auto& [name, value] : variables) environment.insert(name, value);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    // Not waitForFinished: the fake in this process answers the child's calls.
    QTRY_VERIFY2_WITH_TIMEOUT(child.state() == QProcess::NotRunning, "the child calling ExitWindowsEx(1) did not finish",
                              60000);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    printed = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

// The system bus address is fixed once a process has opened it, so a child
// process with an address where no bus listens makes the call.
void PowerTest::with_no_bus_nothing_is_sent() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString printed;
    RunChild({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), "unix:path=" + dir.filePath("no-bus")}}, printed);
    QCOMPARE(printed, QStringLiteral("ExitWindowsEx(1) returned false"));
}

// A desktop without a session bus still gets its shut-down request.
void PowerTest::without_a_session_bus_the_call_still_reaches_the_system_bus() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString printed;
    RunChild({{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + dir.filePath("no-session-bus")}}, printed);
    QCOMPARE(printed, QStringLiteral("ExitWindowsEx(1) returned true"));
    QTRY_COMPARE(manager_.calls.join(QLatin1String(", ")), QStringLiteral("org.freedesktop.login1.Manager.PowerOff(true)"));
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        forms::LogindPowerService service;
        const bool sent = service.ExitWindowsEx(1, -1);
        // The request is sent asynchronously: a call that is answered after it
        // makes sure it has left before the child ends.
        if (sent) {
            QDBusConnection::systemBus().call(QDBusMessage::createMethodCall(kLogindService, kLogindPath,
                                                                             kLogindInterface, QStringLiteral("Ping")));
        }
        std::printf("ExitWindowsEx(1) returned %s\n", sent ? "true" : "false");
        return 0;
    }
    PowerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "platform_power_test.moc"
