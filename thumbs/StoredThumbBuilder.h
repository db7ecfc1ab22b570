#pragma once
// Builds the stored thumbnail of a catalogue record: size probe, scaled decode, area reduction into
// the thumbnail box, turned upright, compressed at quality 80. Runs on the worker thread only.
#include "jpeg/JpegCodec.h"
#include "thumbs/RecordBuilder.h"

#include <QString>

#include <functional>

namespace qm {

class StoredThumbBuilder : public RecordBuilder {
public:
    // Shows the load-failure text and returns once the user has closed it.
    using LoadFailureReport = std::function<void(const QString& text)>;

    // folder is read at every build (it ends in "/"); it must not change while a build runs.
    // cache, when given, is read and written by every build (it must outlive the builder).
    StoredThumbBuilder(JpegCodec& thumbJpeg, const QByteArray& folder, int maxThumbWidth, int maxThumbHeight,
                       LoadFailureReport reportLoadFailure, ThumbCache* cache = nullptr);

    // Writes ThumbStream, ThumbWidth and ThumbHeight when a thumbnail results, then HasThumb (release)
    // in every case but one. A file that cannot be loaded shows the load-failure text; a file that
    // vanished or fails later (damaged data, no memory) is finished without a thumbnail and without a
    // word. A decode given up at the codec's stop flag leaves the record as it was.
    void BuildStoredThumb(TThumbData& record) override;
    ProbedSize probe(const TThumbData& record) override;
    void build(TThumbData& record, ProbedSize size) override;
    bool fillFromCache(TThumbData& record) override;

    // The last frame size the probe found; carried from one probe to the next, never reset.
    int ProbedWidth = 0;
    int ProbedHeight = 0;

private:
    JpegCodec& m_thumbJpeg;
    const QByteArray& m_folder;
    int m_maxThumbWidth;
    int m_maxThumbHeight;
    LoadFailureReport m_reportLoadFailure;
    ThumbCache* m_cache;
};

// The text of the load-failure box for a path.
QString loadFailureText(const QByteArray& path);

} // namespace qm
