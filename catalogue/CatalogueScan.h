#pragma once
// Turns a folder listing into catalogue records. Reads no file; sorts nothing.
#include "catalogue/Catalogue.h"
#include "platform/FolderListing.h"

namespace qm {

// True for names whose part from the last "." on is ".jpg" or ".jpeg", ASCII letter case ignored.
bool isJpegFileName(const QByteArray& name);

// Appends a record for every JPEG entry, in listing order. Reserves room for 1000 records first
// when there is any entry, and trims the spare room afterwards.
void appendJpegRecords(const std::vector<FolderEntry>& entries, Catalogue& thumbList);

} // namespace qm
