#include "app/HelpPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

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

} // namespace
} // namespace qm
