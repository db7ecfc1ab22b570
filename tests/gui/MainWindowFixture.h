/*
 * Gives each GUI test a fresh TfrmMain built on fakes that the fixture owns, and a temporary
 * folder to put pictures in. SetUp builds the window only once the folder exists, and TearDown
 * destroys it while the fakes handed to it still exist. Tests write files with makeFile, open a
 * folder with openFolder, which queues the fake picker's answer and then presses Open, and read
 * the catalogue back with catalogueNames.
 */
#pragma once
// A real main window wired to fakes, with helpers to make picture folders on disk.
#include "app/ErrorBoundary.h"
#include "app/TfrmMain.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeScreenMetrics.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeSystemInfo.h"
#include "fakes/FakeThreadPriority.h"
#include "fixtures/JpegFixtures.h"
#include "fixtures/NativePath.h"
#include "fixtures/TemporaryFolder.h"
#include "grid/TrkView.h"
#include "platform/Automation.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace qm {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<TfrmMain>(AppServices{messages, picker, screen, clock, shell, threadPriority,
                                                        printerService, systemInfo, automation});
    }

    void TearDown() override { window.reset(); }

    // Writes a file of the given size (sparse beyond its first byte) into the temporary folder.
    QByteArray makeFile(const QByteArray& name, qint64 size = 100, const QByteArray& folder = {}) const
    {
        // An empty folder means the temporary folder's own root.
        const QByteArray path = (folder.isEmpty() ? pathBytes(dir.path()) : folder) + '/' + name;
        // One byte is written and the file is then extended to the size: 1024 gives "x" plus 1023
        // more bytes, and 0 gives an empty file.
        EXPECT_TRUE(fixtures::writeFile(path, size > 0 ? QByteArray("x") : QByteArray())) << path.constData();
        std::error_code error;
        // The error_code overload reports a failure through error instead of throwing, so the test
        // goes on and prints it.
        std::filesystem::resize_file(fixtures::nativePath(path), static_cast<std::uintmax_t>(size), error);
        EXPECT_FALSE(error) << path.constData() << ": " << error.message();
        return path;
    }

    // Queues the folder for the next "Open..." and presses it.
    void openFolder(const QString& path)
    {
        // The answer must be queued before the press, since btnAddClick asks the picker for it; an
        // empty QString is taken as a cancel.
        picker.answers.append(path);
        window->btnAddClick();
    }

    QStringList catalogueNames() const
    {
        QStringList names;
        // Names come in catalogue order, read as UTF-8.
        for (const auto& record : window->ThumbList)
            names.append(QString::fromUtf8(record->FileName));
        return names;
    }

    fixtures::TemporaryFolder dir;
    FakeMessageBoxes messages;
    FakeFolderPicker picker;
    FakeScreenMetrics screen;
    FakeClock clock;
    FakeShell shell;
    FakeThreadPriority threadPriority;
    FakePrinters printers;
    // Errors from printing are reported to the fake message boxes, where tests can read them;
    // printers must be declared above this member, because it is used here.
    PrinterService printerService{printers, [this](std::exception_ptr error) { reportError(messages, error); }};
    FakeSystemInfo systemInfo;
    AutomationRegistry automation;
    // Declared last, so it is destroyed before the fakes it was given.
    std::unique_ptr<TfrmMain> window;
};

} // namespace qm
