#pragma once
// The main window on a folder of four pictures, shown, with the conversion list to fill.
#include "convert/ConversionList.h"
#include "gui/MainWindowFixture.h"
#include "platform/PathText.h"

#include <QListWidget>
#include <QTest>

namespace qm {

class ConversionListTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const char* name : {"p.jpg", "q.jpg", "r.jpg", "s.jpg"})
            makeFile(name);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        openFolder(dir.path());
        folder = pathBytes(dir.path());
    }
    QByteArray path(const char* name) const { return folder + '/' + name; }
    QList<QByteArray> rows() const { return window->conversionList().paths(); }
    void select(std::initializer_list<qint64> indices)
    {
        window->viewMain->SelectionList.assign(std::vector<qint64>(indices));
    }
    void seedRows(std::initializer_list<const char*> paths)
    {
        for (const char* p : paths)
            window->conversionList().insertPath(-1, p);
    }
    QPoint rowCentre(int row) const { return window->ListBox2->visualItemRect(window->ListBox2->item(row)).center(); }

    QByteArray folder;
};

// The viewer's call for a picture of the list, whose name is the parameter.
class ConversionListPreviewTest : public ConversionListTest, public ::testing::WithParamInterface<QByteArray> {};

} // namespace qm
