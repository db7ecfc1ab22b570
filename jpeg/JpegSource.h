#pragma once
// Where libjpeg reads a picture from: bytes in memory, or an open file read piece by piece as the
// decoder asks for it, never further than a given end. For the codec's own use.
#include "platform/RegularFile.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace qm {

struct JpegInput {
    const char* data = nullptr; // bytes in memory, or
    qint64 size = 0;
    const RegularFile* file = nullptr; // a file, read up to end
    qint64 end = 0;
};

// A source manager over a file; the buffer belongs to the caller so that nothing with a destructor
// lives inside libjpeg's calls.
struct FileSource {
    jpeg_source_mgr pub;
    const RegularFile* file;
    qint64 next; // where the next read starts
    qint64 end;
    std::vector<char>* buffer;
};

// Points cinfo at the input: jpeg_mem_src for memory, source (set up here) for a file.
void setJpegSource(jpeg_decompress_struct& cinfo, const JpegInput& input, FileSource& source);

} // namespace qm
