#pragma once
// What the worker calls to deal with one catalogue record.
#include "catalogue/TThumbData.h"

namespace qm {

class RecordBuilder {
public:
    virtual ~RecordBuilder() = default;
    // Builds the record's stored thumbnail, or finishes it without one. Worker thread only.
    virtual void BuildStoredThumb(TThumbData& record) = 0;
};

} // namespace qm
