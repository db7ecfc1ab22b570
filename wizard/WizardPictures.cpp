/*
 * Keeps one record per path and fills it as two helpers report back: the inspection signal stores
 * each header or refusal and settles the tick, and the thumbnail signal stores each image, both
 * re-emitted by index. m_chosen counts pictures both ticked and with a header, updated at
 * inspection and in setTicked so chosenCount needs no scan.
 */
#include "wizard/WizardPictures.h"

#include "wizard/PictureInspection.h"
#include "wizard/WizardThumbnails.h"

namespace qm {

WizardPictures::WizardPictures(const QList<QByteArray>& paths, const std::vector<QByteArray>& stored,
                               ThreadPriority& priority, QObject* parent)
    : QObject(parent)
{
    m_pictures.reserve(static_cast<size_t>(paths.size()));
    for (const QByteArray& path : paths)
        m_pictures.push_back(WizardPicture{path, {}, false, true, {}});
    m_inspection = new PictureInspection(paths, this);
    connect(m_inspection, &PictureInspection::inspected, this, [this](int index, const JpegForPdf& result) {
        WizardPicture& picture = m_pictures[static_cast<size_t>(index)];
        picture.inspected = result;
        picture.inspectedYet = true;
        // A tick taken away while the header was read stays away.
        picture.ticked = picture.ticked && result.header.has_value();
        // This is the first time the picture counts, since setTicked leaves m_chosen alone while
        // no header is known.
        m_chosen += picture.ticked ? 1 : 0;
        ++m_inspected;
        Q_EMIT inspected(index);
    });
    m_thumbnails = new WizardThumbnails(paths, stored, priority, this);
    connect(m_thumbnails, &WizardThumbnails::ready, this, [this](int index, const QImage& thumbnail) {
        m_pictures[static_cast<size_t>(index)].thumbnail = thumbnail;
        Q_EMIT thumbnailReady(index);
    });
}

WizardPictures::~WizardPictures() = default;

void WizardPictures::finishInspection() { m_inspection->finish(); }

void WizardPictures::setTicked(int index, bool ticked)
{
    WizardPicture& picture = m_pictures[static_cast<size_t>(index)];
    // A read picture without a header cannot be ticked, and an unchanged tick would count twice.
    if ((picture.inspectedYet && !picture.inspected.header) || picture.ticked == ticked)
        return;
    picture.ticked = ticked;
    // Before inspection only the flag changes; the inspection lambda counts it later.
    if (picture.inspected.header)
        m_chosen += ticked ? 1 : -1;
}

std::vector<PdfPicture> WizardPictures::chosen(std::vector<int>* indices) const
{
    std::vector<PdfPicture> pictures;
    // m_chosen equals the number of records this loop pushes.
    pictures.reserve(static_cast<size_t>(m_chosen));
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const WizardPicture& p = m_pictures[i];
        if (p.ticked && p.inspected.header) {
            pictures.push_back(PdfPicture{
                p.path, *p.inspected.header, p.inspected.fileSize, p.inspected.dataLength, p.inspected.stamp, {}});
            if (indices)
                indices->push_back(static_cast<int>(i));
        }
    }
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

void WizardPictures::preferThumbnails(const std::vector<int>& indices) { m_thumbnails->prefer(indices); }

} // namespace qm
