#pragma once
// One catalogued JPEG file and its stored thumbnail. The record does not build the thumbnail itself.
#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <memory>

namespace qm {

struct TThumbData {
    // The file's name without its folder, as the listing gave it (bytes).
    QByteArray FileName;
    // Size of the stored thumbnail; 0 until one is built. The cell frame reads these while the worker
    // may be writing them, so they are atomic (relaxed): a reader sees 0 or the final value.
    std::atomic<std::uint16_t> ThumbWidth{0};
    std::atomic<std::uint16_t> ThumbHeight{0};
    // 64 bits, so files of 2 GiB and more are counted and summed right.
    qint64 FileSize = 0;
    // Publication flag: the worker stores it last with release ordering once the record is dealt
    // with (with or without a thumbnail); readers load it with acquire before touching ThumbStream.
    std::atomic<bool> HasThumb{false};
    // The stored JPEG thumbnail, or none. Written by the worker before HasThumb, never afterwards.
    std::unique_ptr<QByteArray> ThumbStream;
};

} // namespace qm
