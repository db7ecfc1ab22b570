#pragma once
// A picture made on a decode thread for the picture at index, on its way to the GUI thread
// (posted with postAcrossThreads).
#include <QEvent>
#include <QImage>

namespace qm {

class PictureReadyEvent : public QEvent {
public:
    static inline const QEvent::Type Kind = QEvent::Type(QEvent::registerEventType());
    PictureReadyEvent(int index, QImage image) : QEvent(Kind), index(index), image(std::move(image)) {}
    int index;
    QImage image;
};

} // namespace qm
