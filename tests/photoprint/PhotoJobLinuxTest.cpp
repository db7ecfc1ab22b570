// A file time a fraction of a second before 1970, which only the POSIX call sets exactly.
#include "photoprint/PhotoJobFixture.h"

#include <QDateTime>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>

namespace qm {
namespace {

TEST_F(PhotoJobTest, ADateCaptionFallsBackToTheFilesDayAlsoAFractionOfASecondBefore1970)
{
    PhotoJobOptions o = options("9x13");
    o.captions = CaptionChoice::DateTaken;
    const QDateTime when(QDate(1969, 7, 20), QTime(20, 17, 40, 500));
    const qint64 ms = when.toMSecsSinceEpoch();
    const timespec times[2] = {
        {ms / 1000 - (ms % 1000 < 0), 0},
        {ms / 1000 - (ms % 1000 < 0), static_cast<long>(((ms % 1000) + 1000) % 1000) * 1'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, paths[0].constData(), times, 0), 0);
    const PhotoJob job = planPhotoJob({paths[0]}, o);
    ASSERT_EQ(job.document.pages.size(), 1u);
    EXPECT_EQ(job.document.pages[0].texts[0].caption.text, QLocale().toString(when.date(), QLocale::ShortFormat));
}

} // namespace
} // namespace qm
