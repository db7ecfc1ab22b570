#pragma once
// A picture made on a decode thread for the picture at index, on its way to the GUI thread
// (posted with postAcrossThreads).
#include <QEvent>
#include <QImage>

namespace qm {

class PictureReadyEvent : public QEvent {
public:
    static inline const QEvent::Type Kind = QEvent::Type(QEvent::registerEventType());
    PictureReadyEvent(int index, QImage image, int longEdge = 0)
        : QEvent(Kind), index(index), image(std::move(image)), longEdge(longEdge)
    {
    }
    int index;
    QImage image;
    int longEdge; // the long edge a zoomed decode was asked for; 0 for a thumbnail
};

} // namespace qm
