/*
 * Builds the wizard's last page from the outcome the printing step stored on the wizard.
 * initializePage writes a plain-text summary, either of the saved file or of the queue's job, then
 * adds every refused picture with its reason. It shows the Open button only when a file was saved.
 * The button's handler reads the outcome again when clicked and hands a file address to the shell.
 */
#include "photoprint/WizardDonePage.h"

#include "photoprint/PhotoPrintingWizard.h"
#include "platform/Shell.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

QString pagesText(int pages) { return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages); }

} // namespace

WizardDonePage::WizardDonePage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Done"));
    setSubTitle(QStringLiteral("The pictures are on their pages."));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    // Plain text, so file names and reasons that contain "<" or "&" show as written rather than as
    // markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_open = new QPushButton(QStringLiteral("Open the PDF"), this);
    m_open->setObjectName(QStringLiteral("openPdf"));
    // Return finishes the wizard as on every other page, even while this button has the focus.
    m_open->setAutoDefault(false);
    connect(m_open, &QPushButton::clicked, this, [this] {
        // A file address with the path's bytes escaped, so any name opens as it is.
        const QByteArray address = "file://" + m_wizard.outcome().pdf.toPercentEncoding("/");
        m_wizard.services().shell.execute(this, QStringLiteral("open"), address, QByteArray(), QByteArray(), SW_SHOW);
    });
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_summary);
    column->addWidget(m_open, 0, Qt::AlignLeft);
    column->addStretch();
}

void WizardDonePage::initializePage()
{
    const PrintOutcome& outcome = m_wizard.outcome();
    QString text;
    // A non-empty pdf path means the built-in printer saved a file; otherwise the queue and job
    // fields describe a print job.
    if (!outcome.pdf.isEmpty())
        text = QStringLiteral("Saved %1: %2, %3.")
                   .arg(QString::fromUtf8(outcome.pdf), pagesText(outcome.pages),
                        QLocale().formattedDataSize(outcome.bytes));
    else
        text = QStringLiteral("%1 accepted the print as job %2 (%3).")
                   .arg(outcome.queue, QString::number(outcome.job), pagesText(outcome.pages));
    // Lists every picture whose header could not be used, ticked or not; such pictures never had a
    // check box.
    const auto refused = m_wizard.pictures().refused();
    if (!refused.empty()) {
        text += QStringLiteral("\n\nLeft out:");
        for (const auto& [path, reason] : refused)
            text += QStringLiteral("\n%1: %2").arg(QString::fromUtf8(path), reason);
    }
    m_summary->setText(text);
    // Hidden after a print job, since there is then no file to open.
    m_open->setVisible(!outcome.pdf.isEmpty());
}

} // namespace qm
