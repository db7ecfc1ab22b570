#pragma once
// An IPP Everywhere printer of the test's own: CUPS's ippeveprinter with a colour inkjet's
// papers and margins, on the loopback only, keeping every document it receives. It announces
// itself through DNS-SD, so the test also starts a private D-Bus system bus and an avahi-daemon
// restricted to the loopback interface that publishes nothing of the machine. Everything is
// started as this object's own child processes and stopped by their process ids.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace qm {

class DriverlessPrinter {
public:
    DriverlessPrinter();
    ~DriverlessPrinter();
    DriverlessPrinter(const DriverlessPrinter&) = delete;
    DriverlessPrinter& operator=(const DriverlessPrinter&) = delete;

    // Why this machine cannot run one ("" when it can): a program missing, not root, or the
    // machine's own avahi-daemon running (only one can).
    const QString& unavailable() const { return m_unavailable; }
    // "" once the printer answers; otherwise what failed to start.
    const QString& problem() const { return m_problem; }
    QString uri() const { return QStringLiteral("ipp://localhost:%1/ipp/print").arg(m_port); }
    // The documents it kept, oldest first.
    QStringList keptDocuments() const;

    // The printer's power switch: off stops it; on starts it again at the same address.
    void switchOff();
    bool switchOn();

private:
    bool startPrinter();
    static void stop(QProcess& process);

    QTemporaryDir m_dir;
    QProcess m_bus, m_avahi, m_printer;
    int m_port = 0;
    QString m_unavailable;
    QString m_problem;
};

} // namespace qm
