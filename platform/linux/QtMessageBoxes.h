#pragma once
// Message boxes drawn by Qt, owned by the window that is active when they open.
#include "platform/MessageBoxes.h"

namespace qm {

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QString applicationTitle) : m_title(std::move(applicationTitle)) {}
    void showMessage(const QString& text) override;
    bool askWarning(const QString& text) override;

private:
    QString m_title;
};

} // namespace qm
