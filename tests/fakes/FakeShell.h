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
    std::vector<Call> calls;
};

} // namespace qm
