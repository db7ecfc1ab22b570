#pragma once
// A test that prints through the wizard to a CUPS server of its own: the server, the program's
// printers on it with their service, and the fakes the wizard needs.
#include "cups/PrivateCupsd.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeThreadPriority.h"
#include "platform/PrinterService.h"
#include "platform/linux/CupsPrinters.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>

namespace qm {

class PrivateServerTest : public ::testing::Test {
protected:
    // Starts each test with no remembered choices and this process talking to the private server
    // only, before the first question libcups asks.
    void useServer()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
        ASSERT_TRUE(cupsd.started());
        qputenv("CUPS_SERVER", QFile::encodeName(cupsd.socket()));
        cupsSetServer(nullptr); // this thread asked an earlier test's server: read the variable again
    }

    PrivateCupsd cupsd;
    CupsPrinters printers;
    PrinterService printerService{printers, {}};
    FakeShell shell;
    FakeThreadPriority threadPriority;
    QTemporaryDir dir;
    std::unique_ptr<PhotoPrintingWizard> wizard;
};

} // namespace qm
