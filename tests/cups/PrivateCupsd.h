#pragma once
// A CUPS server of the test's own: its configuration, spool and socket in a temporary folder, a
// backend that keeps what it is sent, never the machine's printers. Stopped when it goes away.
#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

namespace qm {

class PrivateCupsd {
public:
    // refused: IPP operations the server grants to no user, by their names, space-separated. A user
    // check, as an address check always lets a local client in.
    explicit PrivateCupsd(const QByteArray& refused = {});
    ~PrivateCupsd();
    bool started() const { return m_started; }
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    // Where the capturing backend puts job N.
    QString capturedJob(int job) const;
    // Adds an enabled queue whose device keeps what it is sent: a raw queue, or one made from a
    // PPD, described and placed as given. True on success.
    bool addQueue(const QString& name, const QString& ppd = {}, const QString& info = {}, const QString& location = {});
    // Adds an enabled queue for a driverless printer at uri, made as the system makes one for any
    // IPP Everywhere printer: CUPS asks the printer and writes the queue's PPD from its answer.
    bool addDriverlessQueue(const QString& name, const QString& uri);
    // The PPD the server keeps for a queue.
    QString ppdOf(const QString& queue) const;
    // True once CUPS lists the job as completed.
    bool jobCompleted(const QString& queue, int job);

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_started = false;
};

} // namespace qm
