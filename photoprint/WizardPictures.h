#pragma once
// The pictures the photo printing wizard works on: each path with what its header says (or why it
// cannot go into a PDF), whether the user ticked it, and its thumbnail once built off the main
// thread with the stored-thumbnail builder.
#include "pdf/JpegForPdf.h"
#include "pdf/PdfDocument.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>

#include <vector>

namespace qm {

struct WizardPicture {
    QByteArray path;
    JpegForPdf inspected;
    bool ticked = false;
    QImage thumbnail; // null until built
};

class WizardPictures : public QObject {
    Q_OBJECT
public:
    // Reads every header now (a few bytes each) and starts building the thumbnails.
    explicit WizardPictures(const QList<QByteArray>& paths, QObject* parent = nullptr);
    ~WizardPictures() override;

    std::vector<WizardPicture>& all() { return m_pictures; }
    // The ticked pictures that can go in, in list order.
    std::vector<PdfPicture> chosen() const;
    // The reasons of the ticked pictures that cannot go in.
    std::vector<std::pair<QByteArray, QString>> refused() const;

Q_SIGNALS:
    void thumbnailReady(int index);

private:
    std::vector<WizardPicture> m_pictures;
    QFutureWatcher<QImage> m_watcher;
};

// A picture's stored thumbnail (at most 255 x 255, upright) as an image; null when it cannot be
// built. Safe on any thread.
QImage storedThumbnailImage(const QByteArray& path);

} // namespace qm
