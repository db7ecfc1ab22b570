/*
 * Qt's modal boxes: each runs exec() and returns only once the user closes it.
 */
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace qm {

void QtMessageBoxes::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, QApplication::activeWindow());
    // Plain text, so a name holding '<' shows as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Falls back to the active window when no owner is set or it has been destroyed.
bool QtMessageBoxes::askWarning(const QString& text)
{
    // Titled "Warning" but without an icon; Return answers Yes.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                    m_owner ? m_owner.data() : QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace qm
