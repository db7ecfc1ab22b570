/*
 * Modal Qt boxes parented to the window active when they open, in plain text format, so any markup
 * shows literally.
 */
#include "platform/linux/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace qm {

void QtMessageBoxes::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtMessageBoxes::askWarning(const QString& text)
{
    // Only Yes gives true; closing the box any other way gives false.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace qm
