/*
 * Checks GetWindowsEdition with FakeSystemInfo, which records the registry keys opened and closed
 * and the accessors freed. When the fake holds an extended version record, product, suites and
 * service pack come from it and no key is opened. Without one, the function opens the two keys
 * below in order, reads ProductType, SuiteMask and CSDVersion, closes each key and frees its
 * single accessor once, even when it throws.
 */
#include "convert/WinInfo.h"
#include "fakes/FakeSystemInfo.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct Edition {
    bool isServer = false;
    QString product, suites, servicePack;
};

Edition editionOf(FakeSystemInfo& system)
{
    // Seeding every output with "stale" and true shows the function sets all four, clearing them
    // to empty or false where it finds nothing.
    Edition e{true, QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale")};
    GetWindowsEdition(system, e.isServer, e.product, e.suites, e.servicePack);
    return e;
}

TEST(WinInfoTest, TheVersionRecordGivesTheProductSuitesAndServicePack)
{
    // Type 1 gives Professional and no server, type 2 Domain controller, type 3 Server, and type 0
    // an empty product that still counts as a server; suite words are joined with no separator.
    const struct {
        std::uint8_t type;
        std::uint16_t suites;
        std::uint32_t minor;
        bool isServer;
        const char* product;
        const char* words;
    } cases[] = {
        {1, 0x0, 1, false, "Professional", ""},
        {1, 0x300, 1, false, "Professional", "PersonalHome Edition"},
        {1, 0x12, 1, false, "Professional", ""}, // server bits mean nothing on a workstation
        {2, 0x0, 0, true, "Domain controller", ""},
        {3, 0x12, 2, true, "Server", "Enterprise ServerTerminal Services"},
        {3, 0x2, 0, true, "Server", "Advanced Server"},
        {3, 0x4FD, 0, true, "Server",
         "Small Business ServerBackOffice componentsCommunication componentsTerminal ServicesSmall Business Server "
         "with restrictive client licenseEmbedded NTDataCenter ServerWeb Server"},
        {0, 0x80, 0, true, "", "DataCenter Server"},
    };
    for (const auto& c : cases) {
        FakeSystemInfo system;
        // A fresh fake for each case keeps the bookkeeping checked at the end to that case alone.
        system.extended = ExtendedVersion{c.minor, QStringLiteral("Service Pack 3"), c.suites, c.type};
        const Edition e = editionOf(system);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(e.isServer, c.isServer);
        EXPECT_EQ(e.product.toStdString(), c.product);
        EXPECT_EQ(e.suites.toStdString(), c.words);
        EXPECT_EQ(e.servicePack, QStringLiteral("Service Pack 3"));
        EXPECT_TRUE(system.opened.isEmpty()); // the registry is not asked
    }
}

// The two keys the function opens, in this order, when it falls back to the registry.
const QString ProductOptions = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions");
const QString Windows = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Windows");

TEST(WinInfoTest, WithoutTheRecordTheRegistryDecidesInAnyLetterCase)
{
    using Type = FakeRegistryValue::Type;
    // ProductType is matched without regard to case: WinNT gives Professional, ServerNT Server,
    // LanmanNT Advanced Server, anything else an empty product marked server. Any SuiteMask marks
    // a server and is reported as decimal text, so 0x110 becomes "272" and text "16" stays "16".
    const struct {
        const char* type; // nullptr: no value
        std::optional<FakeRegistryValue> suiteMask;
        bool isServer;
        const char* product;
        const char* suites;
    } cases[] = {
        {"WinNT", std::nullopt, false, "Professional", ""},
        {"ServerNT", std::nullopt, true, "Server", ""},
        {"lanmannt", std::nullopt, true, "Advanced Server", ""},
        {"Other", std::nullopt, true, "", ""},
        // As Windows stores it: a number, whose presence marks a server.
        {"WINNT", FakeRegistryValue{{}, Type::Number, 0x110}, true, "Professional", "272"},
        {nullptr, FakeRegistryValue{{}, Type::Number, 0}, true, "", "0"},
        {nullptr, FakeRegistryValue{QStringLiteral("16")}, true, "", "16"},
        {nullptr, std::nullopt, false, "", ""},
    };
    for (const auto& c : cases) {
        FakeSystemInfo system;
        if (c.type)
            system.keys[ProductOptions][QStringLiteral("ProductType")] = {QString::fromLatin1(c.type)};
        if (c.suiteMask)
            system.keys[ProductOptions][QStringLiteral("SuiteMask")] = *c.suiteMask;
        system.keys[Windows][QStringLiteral("CSDVersion")] = {QStringLiteral("Service Pack 6")};
        const Edition e = editionOf(system);
        SCOPED_TRACE(c.type ? c.type : "none");
        EXPECT_EQ(e.isServer, c.isServer);
        EXPECT_EQ(e.product.toStdString(), c.product);
        EXPECT_EQ(e.suites.toStdString(), c.suites);
        EXPECT_EQ(e.servicePack, QStringLiteral("Service Pack 6"));
        // Both keys are opened in order and each closed, while a single accessor serves both and
        // is freed once.
        EXPECT_EQ(system.opened, (QStringList{ProductOptions, Windows}));
        EXPECT_EQ(system.keysClosed, 2);
        EXPECT_EQ(system.accessorsFreed, 1);
    }
}

TEST(WinInfoTest, MissingKeysAreOnlyReadAsMissingNeverCreated)
{
    FakeSystemInfo system;
    const Edition e = editionOf(system);
    EXPECT_FALSE(e.isServer);
    EXPECT_TRUE(e.product.isEmpty() && e.suites.isEmpty() && e.servicePack.isEmpty());
    EXPECT_EQ(system.opened, (QStringList{ProductOptions, Windows}));
    // The fake's key map stays empty, so looking up absent keys and values added nothing to it.
    EXPECT_TRUE(system.keys.isEmpty());
}

TEST(WinInfoTest, KeysThatCannotBeOpenedLeaveTheOutputsEmpty)
{
    FakeSystemInfo system;
    system.unopenable = {ProductOptions, Windows};
    const Edition e = editionOf(system);
    EXPECT_FALSE(e.isServer);
    EXPECT_TRUE(e.product.isEmpty() && e.suites.isEmpty() && e.servicePack.isEmpty());
    // With neither key opened, the accessor is still freed once.
    EXPECT_EQ(system.accessorsFreed, 1);
}

TEST(WinInfoTest, ASuiteMaskNeitherNumberNorTextRaisesTheErrorWithItsNameAndKeepsWhatWasSet)
{
    FakeSystemInfo system;
    system.keys[ProductOptions][QStringLiteral("ProductType")] = {QStringLiteral("ServerNT")};
    // A Binary value is neither number nor text, which the function rejects by throwing.
    system.keys[ProductOptions][QStringLiteral("SuiteMask")] = {QString(), FakeRegistryValue::Type::Binary};
    Edition e;
    try {
        GetWindowsEdition(system, e.isServer, e.product, e.suites, e.servicePack);
        ADD_FAILURE() << "no error";
    } catch (const RegistryError& error) {
        EXPECT_STREQ(error.what(), "Invalid data type for 'SuiteMask'");
    }
    // ProductType is read before SuiteMask, so isServer and product stay set after the throw while
    // suites is left empty.
    EXPECT_TRUE(e.isServer);
    EXPECT_EQ(e.product, QStringLiteral("Server"));
    EXPECT_TRUE(e.suites.isEmpty());
    EXPECT_EQ(system.accessorsFreed, 1); // freed on the way out
}

} // namespace
} // namespace qm
