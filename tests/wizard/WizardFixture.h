/*
 * Fixture shared by the wizard tests. SetUp writes the JPEGs into a temporary folder, puts the
 * text file at index 2 of the path list, and gives the fake printer list the built-in PDF printer
 * and "Office". It then builds the wizard with a save callback that records each suggested name,
 * runs onAsk if it is set and answers saveTo. Tests may set saveTo and onAsk before reaching the
 * save step, and drive pages by object name through find, chooseLayout and waitForPrinters.
 */
#pragma once
// A photo printing wizard on five files of a folder "holiday": four pictures (blue, turned by its
// EXIF tag, grey, CMYK) and a text file named like one, with the fakes it needs. Remembered
// choices start empty in each test.
#include "fakes/FakePrinters.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeThreadPriority.h"
#include "fixtures/JpegFixtures.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"
#include "wizard/PhotoPrintingWizard.h"

#include "QtChecks.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qm {

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using fixtures::JpegSpec;
        QStandardPaths::setTestModeEnabled(true); // remembered choices go to a test location
        QSettings().clear();                      // and each test starts without them
        // dir removes its folder when the fixture is destroyed, so every file lasts only one test.
        folder = pathBytes(dir.path()) + "/holiday";
        ASSERT_TRUE(QDir().mkpath(pathText(folder)));
        const JpegSpec specs[] = {JpegSpec{.width = 300, .height = 200, .colour = Qt::blue},
                                  JpegSpec{.width = 300, .height = 200, .orientation = 6},
                                  JpegSpec{.width = 200, .height = 200, .kind = JpegSpec::Kind::Grey},
                                  JpegSpec{.width = 160, .height = 240, .kind = JpegSpec::Kind::Cmyk}};
        int n = 0;
        for (const JpegSpec& spec : specs) {
            paths.append(folder + "/p" + QByteArray::number(n++) + ".jpg");
            ASSERT_TRUE(fixtures::writeFile(paths.back(), fixtures::makeJpeg(spec)));
        }
        // The order becomes p0, p1, notes, p2, p3, so the file that is not a picture sits between
        // real ones, and paths[2] names it.
        paths.insert(2, folder + "/notes.jpg");
        ASSERT_TRUE(fixtures::writeFile(paths[2], "plain text"));
        printers.names = {BuiltInPdfPrinter, QStringLiteral("Office")};
        wizard = std::make_unique<PhotoPrintingWizard>(
            paths, PhotoPrintingWizard::Services{printerService,
                                                 shell,
                                                 threadPriority,
                                                 [this](QWidget*, const QByteArray& suggested) {
                                                     suggestions.append(suggested);
                                                     if (onAsk)
                                                         onAsk();
                                                     // saveTo is read when the wizard asks, not when the
                                                     // wizard is built, so a test may change it at any
                                                     // point before the save step.
                                                     return saveTo;
                                                 },
                                                 {}});
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }

    template <class T>
    T* find(const char* name) const
    {
        T* widget = wizard->findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a missing name fails the test and returns null.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void chooseLayout(const QString& name)
    {
        auto* layouts = find<QListWidget>("layouts");
        // Entries may be named by their start; when several match, the first is chosen.
        const auto items = layouts->findItems(name, Qt::MatchStartsWith);
        ASSERT_FALSE(items.isEmpty()) << name.toStdString();
        layouts->setCurrentItem(items.first());
    }
    // On the printer page: the printer list arrives from the printer service's thread.
    void waitForPrinters()
    {
        // QTRY_VERIFY keeps the event loop running while it polls, so the list sent from the
        // service's thread can arrive.
        QTRY_VERIFY(wizard->findChild<QComboBox*>(QStringLiteral("printer"))->findData(QStringLiteral("Office")) >= 0);
    }
    QString pageLabel() const { return find<QLabel>("pageLabel")->text(); }

    QTemporaryDir dir;
    QByteArray folder;
    QList<QByteArray> paths;
    FakePrinters printers;
    // Declared after printers, which it is built on, so it is destroyed before them.
    PrinterService printerService{printers, {}};
    FakeShell shell;
    FakeThreadPriority threadPriority;
    QByteArray saveTo;
    QList<QByteArray> suggestions;
    std::function<void()> onAsk;
    // Declared last, so the wizard is destroyed before the services and fakes it was given.
    std::unique_ptr<PhotoPrintingWizard> wizard;
};

} // namespace qm
