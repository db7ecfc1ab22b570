#pragma once
// The printers the test installs; counts how often they were asked for.
#include "platform/Printers.h"

#include <vector>

namespace qm {

class FakePrinters : public Printers {
public:
    QStringList installedPrinterNames() override
    {
        ++enumerations;
        return names;
    }
    QString defaultPrinter() override { return defaultName; }
    int printPdf(const QString& printer, const QByteArray& pdf, const QString& title, const QString& media) override
    {
        jobs.push_back({printer, pdf, title, media});
        return static_cast<int>(jobs.size()) + 41;
    }

    struct Job {
        QString printer;
        QByteArray pdf;
        QString title, media;
    };
    QStringList names;
    QString defaultName;
    int enumerations = 0;
    std::vector<Job> jobs;
};

} // namespace qm
