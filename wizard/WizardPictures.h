#pragma once
// The pictures the photo printing wizard works on: each path with what its header says (or why it
// cannot go into a PDF) once read, whether the user ticked it, and its thumbnail once built. Counts
// what is ticked as ticks change, so asking costs nothing.
#include "pdf/JpegForPdf.h"
#include "pdf/PdfDocument.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>

#include <vector>

namespace qm {

class PictureInspection;
class ThreadPriority;
class WizardThumbnails;

struct WizardPicture {
    QByteArray path;
    JpegForPdf inspected;
    bool inspectedYet = false; // inspected holds the header read, or why it cannot go in
    bool ticked = true;        // the user's tick; it counts once its header is read and it can go in
    QImage thumbnail;          // null until built
};

class WizardPictures : public QObject {
    Q_OBJECT
public:
    // Starts reading the headers and building the thumbnails, each on threads of their own; stored
    // holds the main window's stored thumbnail of each path, or an empty array.
    WizardPictures(const QList<QByteArray>& paths, const std::vector<QByteArray>& stored, ThreadPriority& priority,
                   QObject* parent = nullptr);
    ~WizardPictures() override;

    const std::vector<WizardPicture>& all() const { return m_pictures; }
    // False once its header is read and it cannot go in.
    bool tickable(int index) const
    {
        const WizardPicture& picture = m_pictures[static_cast<size_t>(index)];
        return !picture.inspectedYet || picture.inspected.header.has_value();
    }
    void setTicked(int index, bool ticked);
    // Whether every header has been read.
    bool allInspected() const { return m_inspected == m_pictures.size(); }
    // Waits for the headers still to read, and takes them in before it returns.
    void finishInspection();
    // How many ticked pictures can go in.
    int chosenCount() const { return m_chosen; }
    // The ticked pictures that can go in, in list order, and the index of each in all().
    std::vector<PdfPicture> chosen(std::vector<int>* indices = nullptr) const;
    // The reasons of the pictures that cannot go in.
    std::vector<std::pair<QByteArray, QString>> refused() const;
    // These thumbnails before the others still waiting.
    void preferThumbnails(const std::vector<int>& indices);

Q_SIGNALS:
    void inspected(int index);
    void thumbnailReady(int index);

private:
    std::vector<WizardPicture> m_pictures;
    int m_chosen = 0;
    size_t m_inspected = 0;
    PictureInspection* m_inspection;
    WizardThumbnails* m_thumbnails;
};

} // namespace qm
