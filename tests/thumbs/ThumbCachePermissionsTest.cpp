// What Linux keeps of who may read what: the cache is private, and a picture the user can no longer
// read is never shown from its entry.
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbCacheFixture.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qm {
namespace {

using fixtures::JpegSpec;

// Root reads any file whatever its permissions: while this lives, the calling thread does not, so a
// picture made unreadable is unreadable to it too.
class ReadingAsPermitted {
public:
    ReadingAsPermitted() { set(false); }
    ~ReadingAsPermitted() { set(true); }
    ReadingAsPermitted(const ReadingAsPermitted&) = delete;
    ReadingAsPermitted& operator=(const ReadingAsPermitted&) = delete;

private:
    static void set(bool overriding)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
            const std::uint32_t bit = 1u << (capability % 32);
            auto& word = data[capability / 32];
            word.effective = overriding ? word.effective | (word.permitted & bit) : word.effective & ~bit;
        }
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
    }
};

class ThumbCachePermissionsTest : public ThumbCacheFixture {};

TEST_F(ThumbCachePermissionsTest, TheFolderAndItsEntriesArePrivate)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200})));
    ThumbCache cache(cacheBase);
    ASSERT_NE(build(cache, "a.jpg").ThumbStream, nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(cacheFolder.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(entryPath("a.jpg").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ThumbCachePermissionsTest, APictureMadeUnreadableIsNotShownFromItsEntry)
{
    ASSERT_TRUE(fixtures::writeFile(folder + "a.jpg", fixtures::makeJpeg(JpegSpec{.width = 1600, .height = 1200})));
    ThumbCache cache(cacheBase);
    ASSERT_NE(build(cache, "a.jpg").ThumbStream, nullptr);
    ASSERT_EQ(::chmod((folder + "a.jpg").constData(), 0), 0);
    const ReadingAsPermitted permissions;
    EXPECT_FALSE(filledFromCache(cache, "a.jpg"));
}

} // namespace
} // namespace qm
