#pragma once
// Reads the header of each of the wizard's pictures (what it is, or why it cannot go into a PDF)
// on a thread of its own, in list order, so the wizard shows at once however long the list and
// however large the headers. Results are posted to this object and reach the GUI thread's
// receivers as signals. Does not decode anything.
#include "pdf/JpegForPdf.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <thread>

namespace qm {

class PictureInspection : public QObject {
    Q_OBJECT
public:
    explicit PictureInspection(const QList<QByteArray>& paths, QObject* parent = nullptr);
    // Stops after the header under way and waits for the thread; results not yet delivered are
    // dropped.
    ~PictureInspection() override;

    // Waits for the headers still to read and delivers every result not yet delivered, before it
    // returns. GUI thread.
    void finish();

Q_SIGNALS:
    void inspected(int index, const JpegForPdf& result);

protected:
    bool event(QEvent* event) override;

private:
    void work();

    const QList<QByteArray> m_paths;
    // Set once when the object goes; read by the thread between headers.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace qm
