/*
 * The fixture gives each test a fresh temporary folder: make writes a file of the given size
 * there, failing the test if it cannot be opened, and names reduces a listing to its names in
 * order.
 */
#pragma once
// A temporary folder to list, and the names a listing gives.
#include "platform/FolderListing.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {

class FolderListingTest : public ::testing::Test {
protected:
    void make(const QByteArray& name, int size = 1)
    {
        QFile file(pathText(folder + '/' + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    std::vector<QByteArray> names(const std::vector<FolderEntry>& entries)
    {
        std::vector<QByteArray> result;
        for (const FolderEntry& e : entries)
            result.push_back(e.name);
        return result;
    }

    QTemporaryDir dir;
    // Declared after dir because members are built in declaration order; the other way round it
    // would read the path of a folder not yet constructed.
    QByteArray folder = pathBytes(dir.path());
};

} // namespace qm
