// The printer page when the print server answers with an error: the page quotes it, and the
// built-in printer and its papers stay usable.
#include "wizard/WizardFixture.h"

#include <stdexcept>
#include <string>

namespace qm {
namespace {

struct ServerError {
    const char* name;
    bool inListing; // else in the paper query of the queue the user chooses
};

class WizardPrinterErrorTest : public WizardTest, public ::testing::WithParamInterface<ServerError> {};

TEST_P(WizardPrinterErrorTest, ThePageSaysWhatTheServerSaid)
{
    const std::string said = "The print server said: Forbidden";
    const auto refuse = [said] { throw std::runtime_error(said); };
    if (GetParam().inListing)
        printers.duringListing = refuse;
    else
        printers.duringPapers = refuse;
    wizard->next();
    auto* printer = find<QComboBox>("printer");
    if (!GetParam().inListing) {
        waitForPrinters();
        printer->setCurrentIndex(printer->findData(QStringLiteral("Office")));
    }
    QTRY_COMPARE(find<QLabel>("lookingForPrinters")->text(), QString::fromStdString(said));
    EXPECT_EQ(printer->count(), GetParam().inListing ? 1 : 2);
    EXPECT_GT(find<QComboBox>("paper")->count(), 0); // the built-in papers
}

INSTANTIATE_TEST_SUITE_P(Errors, WizardPrinterErrorTest,
                         ::testing::Values(ServerError{"InTheListing", true}, ServerError{"InAQueuesPapers", false}),
                         [](const ::testing::TestParamInfo<ServerError>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace qm
