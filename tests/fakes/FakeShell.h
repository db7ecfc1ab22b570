#pragma once
// Records every shell "open" the program asks for.
#include "platform/Shell.h"

#include <vector>

namespace qm {

class FakeShell : public Shell {
public:
    struct Call {
        QString verb;
        QByteArray file, parameters, directory;
        int showCommand;
    };
    void execute(QWidget*, const QString& verb, const QByteArray& file, const QByteArray& parameters,
                 const QByteArray& directory, int showCommand) override
    {
        calls.push_back({verb, file, parameters, directory, showCommand});
    }
    // Recorded as an "open" of the address; says nothing opened it when the test says so.
    void openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened) override
    {
        execute(owner, QStringLiteral("open"), address, QByteArray(), QByteArray(), SW_SHOW);
        if (nothingToOpenWith)
            nothingOpened();
    }
    std::vector<Call> calls;
    bool nothingToOpenWith = false;
};

} // namespace qm
