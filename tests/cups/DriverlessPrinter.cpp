/*
 * Starts a private driverless printer for the tests: a D-Bus system bus, an avahi-daemon and
 * ippeveprinter, each a child process of this object, configured through files in its temporary
 * directory. The constructor first checks the machine, leaving a reason in m_unavailable and
 * starting nothing when it cannot run them. It then starts the three in order, each only once the
 * one before it has reported readiness, and stores the first failure in m_problem. The bus address
 * reaches the other two through DBUS_SYSTEM_BUS_ADDRESS. switchOff and switchOn stop and restart
 * only the printer, on the same port. The destructor stops all three in the reverse order.
 */
#include "cups/DriverlessPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qm {

namespace {

// Succeeds only if the file opens and every byte is written.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A port of the loopback that nothing listens on now.
int freePort()
{
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reports; the
    // result is 0 if either call fails.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// A successful connect means something listens on the port; the socket is closed at once either
// way.
bool answers(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// Waits until the process has written text on its standard output or error, or has ended; what
// it said, for the reason when it did not.
bool saysSoon(QProcess& process, const QByteArray& text, int ms, QByteArray& said)
{
    return QTest::qWaitFor(
               [&] {
                   // The process's output and error channels are merged, so readAll gathers both
                   // into said.
                   said += process.readAll();
                   return said.contains(text) || process.state() == QProcess::NotRunning;
               },
               ms) &&
           said.contains(text);
}

} // namespace

DriverlessPrinter::DriverlessPrinter()
{
    // Checks only the usual system directories, so copies installed elsewhere count as missing.
    for (const char* program : {"dbus-daemon", "avahi-daemon", "ippeveprinter"})
        if (QStandardPaths::findExecutable(QLatin1String(program), {"/usr/bin", "/usr/sbin"}).isEmpty()) {
            m_unavailable = QStringLiteral("%1 is not installed").arg(QLatin1String(program));
            return;
        }
    if (geteuid() != 0) {
        m_unavailable = QStringLiteral("a private avahi-daemon needs root");
        return;
    }
    // With --check, avahi-daemon exits with 0 when a daemon already runs.
    if (QProcess::execute(QStringLiteral("avahi-daemon"), {QStringLiteral("--check")}) == 0) {
        m_unavailable = QStringLiteral("the machine's own avahi-daemon runs, and only one can");
        return;
    }
    // The bus socket lives in the temporary directory, so it goes away with the object.
    const QByteArray d = QFile::encodeName(m_dir.path());
    const QByteArray bus = "unix:path=" + d + "/bus";
    writeText(m_dir.filePath(QStringLiteral("bus.conf")),
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n  <type>system</type>\n  <listen>" +
                  bus +
                  "</listen>\n  <auth>EXTERNAL</auth>\n"
                  "  <policy context=\"default\">\n    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
                  "    <allow send_type=\"method_call\"/>\n    <allow send_type=\"signal\"/>\n"
                  "    <allow send_type=\"method_return\"/>\n    <allow send_type=\"error\"/>\n"
                  "    <allow receive_type=\"method_call\"/>\n    <allow receive_type=\"signal\"/>\n"
                  "    <allow receive_type=\"method_return\"/>\n    <allow receive_type=\"error\"/>\n"
                  "  </policy>\n</busconfig>\n");
    // The loopback alone, IPv4 alone, and nothing of this machine published: only the printer's
    // own service is registered.
    writeText(m_dir.filePath(QStringLiteral("avahi.conf")),
              "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
              "[wide-area]\nenable-wide-area=no\n"
              "[publish]\npublish-addresses=no\npublish-hinfo=no\npublish-workstation=no\npublish-domain=no\n"
              "publish-aaaa-on-ipv4=no\npublish-a-on-ipv6=no\n"
              "[reflector]\nenable-reflector=no\n");
    // ippeveprinter's -d points here, and keptDocuments lists this directory.
    QDir(m_dir.path()).mkdir(QStringLiteral("spool"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both avahi-daemon and ippeveprinter read this, so they reach the private bus and not the
    // machine's.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromUtf8(bus));
    for (QProcess* process : {&m_bus, &m_avahi, &m_printer}) {
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
    }

    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + m_dir.filePath(QStringLiteral("bus.conf")),
                 QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QByteArray said;
    // With --print-address the bus prints its address once it listens, so this text marks it as
    // ready.
    if (!saysSoon(m_bus, "unix:path=", 10000, said)) {
        m_problem = QStringLiteral("the private D-Bus did not start: ") + QString::fromLocal8Bit(said);
        return;
    }
    m_avahi.start(QStringLiteral("avahi-daemon"),
                  {QStringLiteral("--file=") + m_dir.filePath(QStringLiteral("avahi.conf")),
                   QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"), QStringLiteral("--no-rlimits"),
                   QStringLiteral("--no-proc-title")});
    said.clear();
    // Waits longer than for the bus, and avahi-daemon is started only after the bus is ready,
    // since it connects to it when it starts.
    if (!saysSoon(m_avahi, "Server startup complete", 20000, said)) {
        m_problem = QStringLiteral("the private avahi-daemon did not start: ") + QString::fromLocal8Bit(said);
        return;
    }
    // The port is picked once, so switchOn reuses it and uri() stays valid across restarts.
    m_port = freePort();
    if (!startPrinter())
        m_problem = QStringLiteral("ippeveprinter did not answer on port %1").arg(m_port);
}

DriverlessPrinter::~DriverlessPrinter()
{
    stop(m_printer);
    stop(m_avahi);
    stop(m_bus);
}

// The trailing argument is the printer's name, and -k keeps every document it receives in the -d
// spool directory.
bool DriverlessPrinter::startPrinter()
{
    // -s 10,5 makes it a colour inkjet: uneven margins on most papers, borderless photo papers.
    m_printer.start(QStringLiteral("ippeveprinter"),
                    {QStringLiteral("-k"), QStringLiteral("-d"), m_dir.filePath(QStringLiteral("spool")),
                     QStringLiteral("-n"), QStringLiteral("localhost"), QStringLiteral("-p"), QString::number(m_port),
                     QStringLiteral("-s"), QStringLiteral("10,5"), QStringLiteral("-f"),
                     QStringLiteral("application/pdf,image/jpeg,image/pwg-raster"), QStringLiteral("-F"),
                     QStringLiteral("application/pdf"), QStringLiteral("Lounge")});
    // Running is checked together with answers, so a printer that exits early fails here at the
    // timeout instead of waiting on a port someone else holds.
    return m_printer.waitForStarted(10000) &&
           QTest::qWaitFor([this] { return m_printer.state() == QProcess::Running && answers(m_port); }, 20000);
}

// Asks the process to end, and kills it only when it has not ended within 10 seconds. A process
// that is not running is left alone.
void DriverlessPrinter::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// QDir::Time sorts newest first, and Reversed turns that into oldest first, so a test can take the
// last entry as the newest job.
QStringList DriverlessPrinter::keptDocuments() const
{
    QStringList kept;
    const QDir spool(m_dir.filePath(QStringLiteral("spool")));
    for (const QFileInfo& file : spool.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed))
        kept.append(file.filePath());
    return kept;
}

void DriverlessPrinter::switchOff() { stop(m_printer); }

bool DriverlessPrinter::switchOn() { return startPrinter(); }

} // namespace qm
