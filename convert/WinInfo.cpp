/*
 * Fills four outputs describing the Windows edition. It prefers the extended version record and
 * reads the registry only when that record is missing. From the record, the product type picks the
 * product word, and the suite-mask bits become words through a fixed table. From the registry, the
 * product type and suite mask are read under one key and the service pack under another.
 * GetWindowsEdition resets every output before either helper runs, so anything a helper does not
 * find stays empty.
 */
#include "convert/WinInfo.h"

#include "convert/AsciiUpper.h"

namespace qm {

namespace {

// One suite bit and the words it adds; a null word means the text is chosen by the minor version.
struct SuiteWord {
    std::uint16_t bit;
    const char* word;
};

// In the order the words are appended; bit 0x2 depends on the minor version.
constexpr SuiteWord ServerSuites[] = {
    {0x1, "Small Business Server"}, {0x2, nullptr},
    {0x4, "BackOffice components"}, {0x8, "Communication components"},
    {0x10, "Terminal Services"},    {0x20, "Small Business Server with restrictive client license"},
    {0x40, "Embedded NT"},          {0x80, "DataCenter Server"},
    {0x400, "Web Server"},
};

void fromVersionRecord(const ExtendedVersion& record, bool& IsServer, QString& ProductText, QString& SuiteText,
                       QString& ServicePackText)
{
    QString product;
    switch (record.productType) {
    case 1:
        product = QStringLiteral("Professional");
        break;
    case 2:
        product = QStringLiteral("Domain controller");
        break;
    case 3:
        product = QStringLiteral("Server");
        break;
    default:
        IsServer = true; // not recognised
        break;
    }
    QString suites;
    // Product type 1 marks a workstation; every other type, unrecognised ones included, ends as a
    // server.
    if (record.productType == 1) {
        IsServer = false;
        if (record.suiteMask & 0x100)
            suites += QStringLiteral("Personal");
        if (record.suiteMask & 0x200)
            suites += QStringLiteral("Home Edition");
    } else {
        IsServer = true;
        // Words follow table order: a mask of 0x12 with minor version 0 gives "Advanced Server"
        // and then "Terminal Services".
        for (const SuiteWord& suite : ServerSuites) {
            if (!(record.suiteMask & suite.bit))
                continue;
            if (suite.word)
                suites += QLatin1String(suite.word);
            else
                suites += record.minor == 0 ? QStringLiteral("Advanced Server") : QStringLiteral("Enterprise Server");
        }
    }
    if (!product.isEmpty())
        ProductText = product;
    if (!suites.isEmpty())
        SuiteText = suites;
    // The service-pack text is copied even when empty, unlike the product and suite texts.
    ServicePackText = record.servicePack;
}

void fromRegistry(SystemInfo& system, bool& IsServer, QString& ProductText, QString& SuiteText,
                  QString& ServicePackText)
{
    // The accessor closes its key and is freed on every way out, an error included.
    const std::unique_ptr<RegistryAccessor> registry = system.localMachineRegistry();
    // Read only: a missing key is simply missing, and nothing is written to the machine's registry.
    if (registry->openKey(QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ProductOptions"))) {
        if (registry->valueExists(QStringLiteral("ProductType"))) {
            // Upper-cased so the checks below match whatever case is stored; for example,
            // "ServerNT" becomes SERVERNT and gives Server.
            const QString type = asciiUpper(registry->readString(QStringLiteral("ProductType")));
            if (type.contains(QLatin1String("WINNT"))) {
                IsServer = false;
                ProductText = QStringLiteral("Professional");
            } else {
                IsServer = true;
                if (type.contains(QLatin1String("SERVERNT")))
                    ProductText = QStringLiteral("Server");
                // Checked after SERVERNT, so a value containing both ends as Advanced Server.
                if (type.contains(QLatin1String("LANMANNT")))
                    ProductText = QStringLiteral("Advanced Server");
            }
        }
        if (registry->valueExists(QStringLiteral("SuiteMask"))) {
            // Its presence marks a server. Windows stores the mask as a number, which the suite
            // text then gives in decimal; a text value is taken as it is.
            const std::optional<std::uint32_t> mask = registry->readNumber(QStringLiteral("SuiteMask"));
            // A mask read as the number 272 becomes the text "272".
            const QString suites = mask ? QString::number(*mask) : registry->readString(QStringLiteral("SuiteMask"));
            IsServer = true;
            SuiteText = suites;
        }
    }
    // The first key is closed before the second is opened, and the second is closed after its
    // read.
    registry->closeKey();
    if (registry->openKey(QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Windows")) &&
        registry->valueExists(QStringLiteral("CSDVersion")))
        ServicePackText = registry->readString(QStringLiteral("CSDVersion"));
    registry->closeKey();
}

} // namespace

void GetWindowsEdition(SystemInfo& system, bool& IsServer, QString& ProductText, QString& SuiteText,
                       QString& ServicePackText)
{
    IsServer = false;
    ProductText.clear();
    SuiteText.clear();
    ServicePackText.clear();
    if (const std::optional<ExtendedVersion> record = system.extendedVersion())
        fromVersionRecord(*record, IsServer, ProductText, SuiteText, ServicePackText);
    else
        fromRegistry(system, IsServer, ProductText, SuiteText, ServicePackText);
}

} // namespace qm
