/*
 * Picks one of nine recommendations from the system version, then builds its address by joining a
 * site label and an installer name from DownloadSettings around the fixed host parts. The number
 * from downloadRecommendation is what indexes the table.
 */
#include "convert/DownloadAddress.h"

namespace qm {

namespace {

struct Recommendation {
    int site;      // 1 .. 8
    int installer; // 1 .. 7; 0 for none
};

// Recommendations 1 to 9: two share site label 5, two share installer name 6.
constexpr Recommendation Recommendations[9] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}, {5, 0}, {8, 7}};

} // namespace

const DownloadSettings& downloadSettings()
{
    static const DownloadSettings settings{
        QStringLiteral("https://"),
        QStringLiteral(".org"),
        {QStringLiteral("www.pdfforge"), QStringLiteral("www.pdf24"), QStringLiteral("www.pdfforge"),
         QStringLiteral("www.pdf24"), QStringLiteral("www.pdf24"), QStringLiteral("www.pdfforge"),
         QStringLiteral("www.pdfforge"), QStringLiteral("wiki.debian")},
        {QStringLiteral("pdfcreator"), QStringLiteral("en/creator"), QStringLiteral("pdfcreator"),
         QStringLiteral("en/creator"), QStringLiteral("en/creator"), QStringLiteral("pdfcreator"),
         QStringLiteral("SystemPrinting")},
    };
    return settings;
}

int downloadRecommendation(const BasicVersion& v, bool isServer)
{
    // Any platform identifier other than 2 gets 9 at once, before the version is looked at.
    if (v.platformId != 2)
        return 9;
    if (v.major == 5 && v.minor == 2)
        return 2;
    if (v.major == 5 && v.minor == 1)
        return 3;
    if (v.major == 6 && v.minor == 0)
        return 4;
    // Servers from 6.1 to 6.3 all share 5; for example, 6.2 gives 7 on a workstation and 5 on a
    // server.
    if (v.major == 6 && v.minor == 1)
        return isServer ? 5 : 6;
    if (v.major == 6 && (v.minor == 2 || v.minor == 3))
        return isServer ? 5 : 7;
    // Everything from 6.4 up, 7.0 and 10.0 included, gets 8; unmatched versions such as 5.0 fall
    // through to 1.
    if (v.major >= 7 || (v.major == 6 && v.minor >= 4))
        return 8;
    return 1;
}

QString downloadAddressFor(int recommendation, const DownloadSettings& settings)
{
    // Numbers start at 1, so 7 selects the seventh entry {7, 6}: site label 7 and installer name
    // 6.
    const Recommendation& r = Recommendations[recommendation - 1];
    // Recommendation 8 has installer 0, so its address ends in "/" with no path after it.
    const QString installer =
        r.installer == 0 ? QString() : settings.installerNames[static_cast<size_t>(r.installer - 1)];
    return settings.DownloadHostPrefix + settings.siteLabels[static_cast<size_t>(r.site - 1)] +
           settings.DownloadHostSuffix + QLatin1Char('/') + installer;
}

} // namespace qm
