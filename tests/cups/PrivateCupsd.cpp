/*
 * Runs a private cupsd in a temporary directory that holds its configuration, spool, logs and
 * programs, and that it listens in on a Unix socket. Its queues print to a capture backend, which
 * writes each job to out/job-N.pdf. The constructor writes the configuration and starts cupsd, and
 * started() reports whether it came up. run drives the CUPS command-line tools against this server
 * by setting CUPS_SERVER, and the queue and job helpers rely on it. An operation named by the
 * constructor's argument is refused to every request.
 */
#include "cups/PrivateCupsd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace qm {

namespace {

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

PrivateCupsd::PrivateCupsd(const QByteArray& refused)
{
    const QByteArray d = QFile::encodeName(m_dir.path());
    QDir root(m_dir.path());
    for (const char* sub : {"spool", "tmp", "cache", "state", "out", "bin/backend"})
        root.mkpath(QLatin1String(sub));
    // Qt's permission flags: 0x7777 gives every class of user read, write and execute.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("out")), QFileDevice::Permissions(0x7777));
    // 0x7755 leaves the directory writable only by its owner while others may read and enter it.
    QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7755));
    // ServerBin points at bin, so the system's filters, daemons and other helpers are reached
    // through these links.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "monitor", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub),
                    root.filePath(QStringLiteral("bin/") + QLatin1String(sub)));
    // The network backend, for driverless printers on the loopback.
    QFile::link(QStringLiteral("/usr/lib/cups/backend/ipp"), root.filePath(QStringLiteral("bin/backend/ipp")));
    const QString backend = root.filePath(QStringLiteral("bin/backend/capture"));
    // Called with no arguments, as during device discovery, the script lists a capture device.
    // Otherwise argument 6, when given, is the job's file; without it, the job arrives on standard
    // input. Both go to out/job-<job id>.pdf.
    writeText(backend, "#!/bin/sh\n"
                       "# Keeps what it is sent, one file a job.\n"
                       "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                       "if [ -n \"$6\" ]; then cat \"$6\" > " +
                           d + "/out/job-$1.pdf; else cat > " + d + "/out/job-$1.pdf; fi\n");
    QFile::setPermissions(backend, QFileDevice::Permissions(0x7755));
    // The refused operation is limited to a user that does not exist, so every request for it is
    // refused. All other operations stay open.
    writeText(m_dir.filePath(QStringLiteral("cupsd.conf")),
              "Listen " + d +
                  "/cups.sock\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n" +
                  (refused.isEmpty() ? QByteArray()
                                     : "  <Limit " + refused +
                                           ">\n    AuthType Default\n    Require user no-such-user\n  </Limit>\n") +
                  "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // Every root, log and spool path is moved into the temporary directory, so nothing of the
    // machine's own CUPS is used. FileDevice Yes allows file device URIs.
    writeText(m_dir.filePath(QStringLiteral("cups-files.conf")),
              "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nTempDir " + d + "/tmp\nCacheDir " + d +
                  "/cache\nStateDir " + d + "/state\nErrorLog " + d + "/error_log\nAccessLog " + d +
                  "/access_log\nPageLog " + d + "/page_log\nServerBin " + d + "/bin\nFileDevice Yes\n");
    // -f keeps cupsd in the foreground, so it stays this QProcess's child and can be stopped.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                   QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    // m_started stays false when the process never starts.
    if (!m_cupsd.waitForStarted(10000))
        return;
    // Up once it answers on its socket.
    m_started = QTest::qWaitFor(
        [this] { return QFileInfo::exists(socket()) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}); }, 20000);
}

PrivateCupsd::~PrivateCupsd()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
}

QString PrivateCupsd::capturedJob(int job) const { return m_dir.filePath(QStringLiteral("out/job-%1.pdf").arg(job)); }

// Returns true only when the program exits normally with code 0 within 20 seconds. Output is still
// copied when it fails.
bool PrivateCupsd::run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool ok =
        process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ok;
}

// -E enables the queue and lets it accept jobs. Without a PPD the queue is raw, so documents reach
// the capture backend unfiltered.
bool PrivateCupsd::addQueue(const QString& name, const QString& ppd, const QString& info, const QString& location)
{
    QStringList arguments{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("capture:/") + name};
    arguments << (ppd.isEmpty() ? QStringList{QStringLiteral("-m"), QStringLiteral("raw")}
                                : QStringList{QStringLiteral("-P"), ppd});
    if (!info.isEmpty())
        arguments << QStringLiteral("-D") << info;
    if (!location.isEmpty())
        arguments << QStringLiteral("-L") << location;
    return run(QStringLiteral("lpadmin"), arguments);
}

// The everywhere model makes cupsd ask the printer at uri for its attributes and build the queue's
// PPD from them.
bool PrivateCupsd::addDriverlessQueue(const QString& name, const QString& uri)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                                           QStringLiteral("-m"), QStringLiteral("everywhere")});
}

// cupsd keeps each queue's PPD under ServerRoot's ppd directory, named after the queue.
QString PrivateCupsd::ppdOf(const QString& queue) const
{
    return m_dir.filePath(QStringLiteral("ppd/") + queue + QStringLiteral(".ppd"));
}

// lpstat lists completed jobs as queue-job followed by a space. The space keeps job 1 from
// matching a line for job 12, for example Office-12.
bool PrivateCupsd::jobCompleted(const QString& queue, int job)
{
    QByteArray listing;
    return run(QStringLiteral("lpstat"),
               {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue}, &listing) &&
           listing.contains((queue + QLatin1Char('-') + QString::number(job) + QLatin1Char(' ')).toUtf8());
}

} // namespace qm
