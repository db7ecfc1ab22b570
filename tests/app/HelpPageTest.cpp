/*
 * Checks where the help page is found relative to the program's folder, and how a path becomes a
 * file address and back. Each location test builds a temporary prefix holding a bin folder and
 * writes stub pages into it.
 */
#include "app/HelpPage.h"
#include "platform/FileAddress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

// An ASSERT_* here returns only from this helper, so the calling test carries on after a failed
// write. The file is written and closed when page goes out of scope.
void writePage(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
}

TEST(HelpPageTest, TheBuildFolderPageBesideTheProgramComesFirst)
{
    QTemporaryDir prefix;
    const QString bin = prefix.path() + QStringLiteral("/bin");
    writePage(bin + QStringLiteral("/help/index.html"));
    writePage(prefix.path() + QStringLiteral("/share/quillmere/help/index.html"));
    // With both pages present, the one under bin/help is chosen over the one under
    // share/quillmere/help.
    EXPECT_EQ(helpPageFile(bin), bin + QStringLiteral("/help/index.html"));
}

TEST(HelpPageTest, AnInstalledProgramFindsThePageUnderItsDataFolder)
{
    QTemporaryDir prefix;
    const QString bin = prefix.path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString installed = prefix.path() + QStringLiteral("/share/quillmere/help/index.html");
    writePage(installed);
    EXPECT_EQ(helpPageFile(bin), installed);
    // A folder of that name beside the program is not the page.
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/help/index.html")));
    EXPECT_EQ(helpPageFile(bin), installed);
}

TEST(HelpPageTest, APagesAddressKeepsItsPathWhateverItsNameHolds)
{
    struct Case {
        QByteArray path, address;
        QString shown;
    };
    // Spaces, '#', '?' and non-ASCII bytes are percent-encoded in the address. A drive path gains
    // a slash before its letter, and the path read back from the address comes out unencoded.
    const Case cases[] = {
        {"/usr/share/quillmere/help/index.html", "file:///usr/share/quillmere/help/index.html",
         QStringLiteral("/usr/share/quillmere/help/index.html")},
        {"/opt/My Photos/a#b?c.html", "file:///opt/My%20Photos/a%23b%3Fc.html",
         QStringLiteral("/opt/My Photos/a#b?c.html")},
        {"C:/Program Files/Quillmere/help/index.html", "file:///C:/Program%20Files/Quillmere/help/index.html",
         QStringLiteral("C:/Program Files/Quillmere/help/index.html")},
        {"D:/\xcf\x80/index.html", "file:///D:/%CF%80/index.html", QString::fromUtf8("D:/\xcf\x80/index.html")},
    };
    for (const Case& c : cases) {
        // The path is streamed after each check so that a failure names its case.
        EXPECT_EQ(fileAddress(c.path), c.address) << c.path.constData();
        EXPECT_EQ(filePathOfAddress(c.address), c.shown) << c.path.constData();
    }
}

} // namespace
} // namespace qm
