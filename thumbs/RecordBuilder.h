#pragma once
// What the worker calls to deal with one catalogue record: in one step, or as a probe in the order
// the run chooses records and a build that any decode thread may do later.
#include "catalogue/TThumbData.h"
#include "thumbs/ThumbCache.h"

#include <optional>

namespace qm {

// What the probe hands a build: the frame size found, or the one carried over from the file before.
struct ProbedSize {
    int width = 0;
    int height = 0;
    bool opened = false; // false: the file could not be opened (it went away after the scan)
    bool found = false;  // the size is the file's own, not carried over
    // The picture as it was before the probe read it, when a thumbnail cache is kept.
    std::optional<PictureKey> picture;
};

class RecordBuilder {
public:
    virtual ~RecordBuilder() = default;
    // Builds the record's stored thumbnail, or finishes it without one. Worker thread only.
    virtual void BuildStoredThumb(TThumbData& record) = 0;
    // The first half of BuildStoredThumb: what the record's file says of its size. The size carried
    // from one probe to the next follows the order of these calls, so the run's thread makes them
    // all, whatever the number of decode threads.
    virtual ProbedSize probe(const TThumbData& record) = 0;
    // The second half, on any one decode thread at a time per builder.
    virtual void build(TThumbData& record, ProbedSize size) = 0;
    // Finishes the record with a thumbnail kept from an earlier run, when there is one for its file
    // as it is now, in place of probe and build at the record's turn: the size carried to the next
    // probe moves as this record's probe would have moved it. The run's thread only.
    virtual bool fillFromCache(TThumbData&) { return false; }
};

} // namespace qm
