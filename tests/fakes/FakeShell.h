#pragma once
// Records every shell "open" the program asks for, each as its caller passed it.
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
    // Recorded as the caller passed it (the verb and the show command are the shell's own); says
    // nothing opened it when the test says so.
    void openDocument(QWidget* owner, const QByteArray& address, std::function<void()> nothingOpened) override
    {
        documents.push_back({owner, address});
        if (nothingToOpenWith)
            nothingOpened();
    }
    struct Document {
        QWidget* owner;
        QByteArray address;
    };
    std::vector<Call> calls;         // execute
    std::vector<Document> documents; // openDocument
    bool nothingToOpenWith = false;
};

} // namespace qm
