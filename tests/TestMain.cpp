// Test main: a headless application object (offscreen unless told otherwise), then GoogleTest.
#include "app/QuillmereApplication.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform on Windows takes its fonts from one folder rather than the system's:
    // where the build names one, the sans-serif font the tests have on Linux.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") && !QByteArray(QUILLMERE_QPA_FONTS).isEmpty())
        qputenv("QT_QPA_FONTDIR", QUILLMERE_QPA_FONTS);
    qm::QuillmereApplication app(argc, argv);
    // Each test program remembers its choices in a folder of its own: programs run side by side
    // (ctest -j) would otherwise read what another one just saved. In a file, not in the registry
    // that every program of the user shares.
    const QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // No test reads or fills the user's thumbnail cache; the cache's own tests give it a folder.
    qputenv("QUILLMERE_THUMB_CACHE", "0");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(settings.path()));
    qputenv("LOCALAPPDATA", settings.path().toUtf8()); // where the cache lies on Windows
#if defined(__SANITIZE_THREAD__)
    // Qt hands slices of image scaling to its own thread pool, whose threads share the pool's
    // lists under a lock the thread checker cannot see, in code no symbol names: with one pool
    // thread there is no other to race with. Our own threads are unchanged.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
