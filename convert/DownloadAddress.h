#pragma once
// The web address of a PDF printer recommended for the running system, from its platform family,
// version and server flag.
#include "platform/SystemInfo.h"

#include <QString>

#include <array>

namespace qm {

// The sites and installers the recommendations are made of. An address is the host prefix, a site
// label, the host suffix, "/" and an installer name (a path; empty names a site's root page).
struct DownloadSettings {
    QString DownloadHostPrefix;
    QString DownloadHostSuffix;
    std::array<QString, 8> siteLabels;     // site labels 1 to 8
    std::array<QString, 7> installerNames; // installer names 1 to 7
};

// The program's own choice: free PDF printers for each Windows generation, and for any other system
// (the one Linux reaches) a page on adding a PDF printer to CUPS.
const DownloadSettings& downloadSettings();

// Recommendations 1 to 9 by platform identifier, major and minor version and the server flag.
int downloadRecommendation(const BasicVersion& version, bool isServer);

QString downloadAddressFor(int recommendation, const DownloadSettings& settings);

} // namespace qm
