// What the program's printers answer when the print server will not or cannot: a refusal is an
// error in the server's own words, never an empty list, and a machine without a print server has
// the built-in printer alone.
#include "cups/PrivateCupsd.h"
#include "platform/linux/CupsPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace qm {
namespace {

// One parameterised case: whether a private server runs, which operation it refuses, which
// question is asked, and either the expected error text or the expected list.
struct ServerCase {
    const char* name;
    bool server;        // else this process is pointed at a socket no server listens on
    QByteArray refused; // what the private server refuses
    // Asks the printers object a question and returns the names in its answer. It may throw
    // std::runtime_error instead.
    std::function<QStringList(CupsPrinters&)> ask;
    std::string error; // "" when the question is answered
    QStringList answer;
};

// Each case points libcups at either a fresh private cupsd or a socket path where nothing listens.
class PrintServerErrorTest : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override
    {
        // A path inside the temporary directory, which nothing ever creates, stands for a machine
        // without a print server.
        QString socket = dir.filePath(QStringLiteral("none.sock"));
        if (GetParam().server) {
            cupsd = std::make_unique<PrivateCupsd>(GetParam().refused);
            ASSERT_TRUE(cupsd->started());
            ASSERT_TRUE(cupsd->addQueue(QStringLiteral("Office")));
            socket = cupsd->socket();
        }
        // This must precede cupsSetServer, which picks up the new value.
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        cupsSetServer(nullptr); // read the variable again
    }

    // Members are destroyed in reverse order: printers first, then the server, then the directory
    // holding its socket.
    QTemporaryDir dir;
    std::unique_ptr<PrivateCupsd> cupsd;
    CupsPrinters printers;
};

// A case passes either with the expected list and no error, or with a std::runtime_error whose
// message equals c.error.
TEST_P(PrintServerErrorTest, AnswersOrSaysWhatTheServerSaid)
{
    const ServerCase& c = GetParam();
    try {
        EXPECT_EQ(c.ask(printers), c.answer);
        EXPECT_EQ(c.error, "");
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), c.error);
    }
}

QStringList names(CupsPrinters& printers) { return printers.installedPrinterNames(); }
// Keeps only the names of the descriptions, so the cases compare them the same way as
// installedPrinterNames.
QStringList described(CupsPrinters& printers)
{
    QStringList all;
    for (const PrinterDescription& printer : printers.describedPrinters())
        all.append(printer.name);
    return all;
}
QStringList papers(CupsPrinters& printers, const QString& queue)
{
    QStringList all;
    for (const PrinterMedia& media : printers.papersOf(queue).media)
        all.append(media.name);
    return all;
}

// Each case's name field becomes its test name. A refused operation is expected to come back from
// the server as Forbidden.
INSTANTIATE_TEST_SUITE_P(
    Servers, PrintServerErrorTest,
    ::testing::Values(
        ServerCase{
            "AListingTheServerRefuses", true, "CUPS-Get-Printers", names, "The print server said: Forbidden", {}},
        ServerCase{"TheWizardsListingTheServerRefuses",
                   true,
                   "CUPS-Get-Printers",
                   described,
                   "The print server said: Forbidden",
                   {}},
        ServerCase{"PapersOfAQueueTheServerRefusesToDescribe",
                   true,
                   "Get-Printer-Attributes",
                   [](CupsPrinters& p) { return papers(p, QStringLiteral("Office")); },
                   "The print server said: Forbidden",
                   {}},
        ServerCase{"PapersOfAQueueTheServerDoesNotHave",
                   true,
                   {},
                   [](CupsPrinters& p) { return papers(p, QStringLiteral("Gone")); },
                   "The print server said: The printer or class does not exist.",
                   {}},
        ServerCase{"AListingWithoutRefusal", true, {}, names, "", {BuiltInPdfPrinter, QStringLiteral("Office")}},
        ServerCase{"AMachineWithoutAPrintServerHasTheBuiltInPrinter", false, {}, names, "", {BuiltInPdfPrinter}},
        ServerCase{"PapersWithoutAPrintServer",
                   false,
                   {},
                   [](CupsPrinters& p) { return papers(p, QStringLiteral("Office")); },
                   "The print server cannot be reached.",
                   {}}),
    [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace qm
