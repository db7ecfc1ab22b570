#pragma once
// Message boxes drawn by Qt. The warning box belongs to the owner given (the main window); the
// plain box to the window that is active when it opens.
#include "platform/MessageBoxes.h"

#include <QPointer>
#include <QWidget>

namespace qm {

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QString applicationTitle) : m_title(std::move(applicationTitle)) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void showMessage(const QString& text) override;
    bool askWarning(const QString& text) override;

private:
    QString m_title;
    QPointer<QWidget> m_owner;
};

} // namespace qm
