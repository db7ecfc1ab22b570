#include "wizard/PictureInspection.h"

#include "platform/PostedEvents.h"

#include <QEvent>

namespace qm {

namespace {

// One picture's header read, on its way to the GUI thread.
class PictureInspectedEvent : public QEvent {
public:
    static inline const QEvent::Type Kind = QEvent::Type(QEvent::registerEventType());
    PictureInspectedEvent(int index, JpegForPdf result) : QEvent(Kind), index(index), result(std::move(result)) {}
    int index;
    JpegForPdf result;
};

} // namespace

PictureInspection::PictureInspection(const QList<QByteArray>& paths, QObject* parent)
    : QObject(parent), m_paths(paths), m_thread([this] { work(); })
{
}

PictureInspection::~PictureInspection()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void PictureInspection::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    QCoreApplication::sendPostedEvents(this, PictureInspectedEvent::Kind);
}

void PictureInspection::work()
{
    // Not lowered: the wizard's pages wait for these results, and each is a few kilobytes read.
    for (int i = 0; i < m_paths.size() && !m_stop.load(std::memory_order_relaxed); ++i)
        postAcrossThreads(*this, new PictureInspectedEvent(i, inspectJpegForPdf(m_paths.at(i), JpegCheck::Header)));
}

bool PictureInspection::event(QEvent* event)
{
    receivePostedEvents();
    if (event->type() != PictureInspectedEvent::Kind)
        return QObject::event(event);
    const auto* read = static_cast<PictureInspectedEvent*>(event);
    Q_EMIT inspected(read->index, read->result);
    return true;
}

} // namespace qm
