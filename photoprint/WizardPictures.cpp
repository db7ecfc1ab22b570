/*
 * Keeps the wizard's list of pictures. The constructor inspects each JPEG header at once, ticks
 * the ones that can go into a PDF, and starts storedThumbnailImage over all paths on the thread
 * pool. Each finished thumbnail is stored by index in this object's thread and announced with
 * thumbnailReady. chosen and refused read the list for the PDF and for the summary.
 */
#include "photoprint/WizardPictures.h"

#include "thumbs/BitmapImage.h"
#include "thumbs/JpegCodec.h"
#include "thumbs/StoredThumbBuilder.h"

#include <QtConcurrent/QtConcurrentMap>

namespace qm {

QImage storedThumbnailImage(const QByteArray& path)
{
    // With no slash, lastIndexOf gives -1, so folder is empty and the whole path becomes the file
    // name.
    const int slash = path.lastIndexOf('/');
    const QByteArray folder = path.left(slash + 1);
    JpegCodec codec;
    StoredThumbBuilder builder(codec, folder, 255, 255, [](const QString&) {});
    TThumbData record;
    record.FileName = path.mid(slash + 1);
    builder.BuildStoredThumb(record);
    // No stream means the builder made no thumbnail; the result is a null image.
    if (!record.ThumbStream)
        return {};
    try {
        JpegCodec reader;
        reader.loadFromMemory(*record.ThumbStream);
        Bitmap24 bitmap;
        reader.decode(bitmap);
        return upsideDownView(bitmap).mirrored(false, true);
    } catch (const JpegError&) {
        return {};
    }
}

WizardPictures::WizardPictures(const QList<QByteArray>& paths, QObject* parent) : QObject(parent)
{
    for (const QByteArray& path : paths) {
        WizardPicture picture{path, inspectJpegForPdf(path), false, {}};
        // Only pictures whose header could be read start ticked.
        picture.ticked = picture.inspected.header.has_value();
        m_pictures.push_back(std::move(picture));
    }
    connect(&m_watcher, &QFutureWatcher<QImage>::resultReadyAt, this, [this](int index) {
        // mapped keeps the order of paths, which is the order of m_pictures, so the result index
        // is the picture index.
        m_pictures[static_cast<size_t>(index)].thumbnail = m_watcher.resultAt(index);
        Q_EMIT thumbnailReady(index);
    });
    m_watcher.setFuture(QtConcurrent::mapped(paths, storedThumbnailImage));
}

WizardPictures::~WizardPictures()
{
    m_watcher.cancel();
    // Waits after cancelling, so no worker's result arrives once the pictures are gone.
    m_watcher.waitForFinished();
}

std::vector<PdfPicture> WizardPictures::chosen() const
{
    std::vector<PdfPicture> pictures;
    for (const WizardPicture& p : m_pictures)
        if (p.ticked && p.inspected.header)
            pictures.push_back(PdfPicture{p.path, *p.inspected.header});
    return pictures;
}

std::vector<std::pair<QByteArray, QString>> WizardPictures::refused() const
{
    std::vector<std::pair<QByteArray, QString>> refused;
    for (const WizardPicture& p : m_pictures)
        if (!p.inspected.header)
            refused.emplace_back(p.path, p.inspected.refusal);
    return refused;
}

} // namespace qm
