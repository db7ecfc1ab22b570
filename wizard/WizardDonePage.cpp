#include "wizard/WizardDonePage.h"

#include "photoprint/SizeText.h"
#include "platform/FileAddress.h"
#include "platform/PathText.h"
#include "platform/PrinterService.h"
#include "platform/Shell.h"
#include "wizard/PhotoPrintingWizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

// The queue is asked about the job until it has ended: once a second for half a minute, then
// every five seconds (a printer warming up, a long job, a printer switched off for a while).
constexpr int FollowMs = 1000;
constexpr int FollowSlowMs = 5000;
constexpr int FollowFastCount = 30;

QString pagesText(int pages) { return pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages); }

bool ended(PrinterJobState::Kind kind)
{
    return kind == PrinterJobState::Kind::Completed || kind == PrinterJobState::Kind::Cancelled ||
           kind == PrinterJobState::Kind::Aborted;
}

} // namespace

QString jobStateText(const PrinterJobState& state)
{
    using Kind = PrinterJobState::Kind;
    if (state.printerNotAnswering && !ended(state.kind))
        return QStringLiteral("The printer is not answering; the job waits in the queue.");
    QString text;
    switch (state.kind) {
    case Kind::Pending:
        text = QStringLiteral("Waiting for the printer");
        break;
    case Kind::Held:
        text = QStringLiteral("Held");
        break;
    case Kind::Processing:
        text = QStringLiteral("Printing");
        break;
    case Kind::Stopped:
        text = QStringLiteral("Stopped");
        break;
    case Kind::Cancelled:
        text = QStringLiteral("Cancelled");
        break;
    case Kind::Aborted:
        text = QStringLiteral("Aborted");
        break;
    case Kind::Completed:
        // The printer's last message (a warning of a while ago, "Ready to print") is old news.
        return QStringLiteral("Printed.");
    case Kind::Unknown:
        return QStringLiteral("No word of the job from the print server yet; asking again.");
    }
    // A reason that only repeats the state ("Printing.") adds nothing; one that begins with it
    // ("Printing page 3 of 40") says it better alone.
    QString reason = state.reason.trimmed();
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    if (reason.isEmpty() || reason.compare(text, Qt::CaseInsensitive) == 0)
        return text + QLatin1Char('.');
    if (reason.startsWith(text + QLatin1Char(' '), Qt::CaseInsensitive))
        return reason + QLatin1Char('.');
    return QStringLiteral("%1: %2").arg(text, state.reason.trimmed());
}

WizardDonePage::WizardDonePage(PhotoPrintingWizard& wizard) : m_wizard(wizard)
{
    setTitle(QStringLiteral("Done"));
    setSubTitle(QStringLiteral("The pictures are on their pages."));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    m_jobState = new QLabel(this);
    m_jobState->setObjectName(QStringLiteral("jobState"));
    m_jobState->setTextFormat(Qt::PlainText);
    m_open = new QPushButton(QStringLiteral("Open the PDF"), this);
    m_open->setObjectName(QStringLiteral("openPdf"));
    // Return finishes the wizard as on every other page, even while this button has the focus.
    m_open->setAutoDefault(false);
    m_nothingOpened = new QLabel(this);
    m_nothingOpened->setObjectName(QStringLiteral("nothingOpened"));
    m_nothingOpened->setWordWrap(true);
    m_nothingOpened->setTextFormat(Qt::PlainText);
    m_nothingOpened->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_open, &QPushButton::clicked, this, [this] {
        m_nothingOpened->clear();
        // A file address with the path's bytes escaped, so any name opens as it is.
        const QByteArray pdf = m_wizard.outcome().pdf;
        m_wizard.services().shell.openDocument(this, fileAddress(pdf), [this, pdf] {
            m_nothingOpened->setText(QStringLiteral("No program to show PDF files was found on this computer. "
                                                    "The PDF is saved as %1")
                                         .arg(shownPath(pdf)));
        });
    });
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long list of pictures left out scrolls within the page rather than stretching the wizard.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_summary);
    column->addWidget(m_jobState);
    column->addWidget(m_open, 0, Qt::AlignLeft);
    column->addWidget(m_nothingOpened);
    column->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("doneScroll"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);
    m_follow.setInterval(FollowMs);
    connect(&m_follow, &QTimer::timeout, this, &WizardDonePage::askJobState);
}

QString WizardDonePage::summary() const
{
    const PrintOutcome& outcome = m_wizard.outcome();
    QString text;
    if (!outcome.pdf.isEmpty())
        text = QStringLiteral("Saved %1: %2, %3.")
                   .arg(shownPath(outcome.pdf), pagesText(outcome.pages), fileSizeText(outcome.bytes));
    else
        text = QStringLiteral("%1 accepted the print as job %2 (%3).")
                   .arg(outcome.queueShownAs, QString::number(outcome.job), pagesText(outcome.pages));
    auto refused = m_wizard.pictures().refused();
    refused.insert(refused.end(), outcome.leftOut.begin(), outcome.leftOut.end());
    if (!refused.empty()) {
        text += QStringLiteral("\n\nLeft out:");
        for (const auto& [path, reason] : refused)
            text += QStringLiteral("\n%1: %2").arg(QString::fromUtf8(path), reason);
    }
    if (!outcome.lowResolution.isEmpty())
        text += QStringLiteral("\n\n") + outcome.lowResolution;
    if (!outcome.missingGlyphs.isEmpty())
        text += QStringLiteral("\n\n") + outcome.missingGlyphs;
    return text;
}

void WizardDonePage::initializePage()
{
    const PrintOutcome& outcome = m_wizard.outcome();
    m_summary->setText(summary());
    m_open->setVisible(!outcome.pdf.isEmpty());
    m_nothingOpened->clear();
    m_jobState->setVisible(outcome.job > 0);
    m_jobState->clear();
    m_asked = 0;
    m_follow.setInterval(FollowMs);
    if (outcome.job > 0) {
        askJobState();
        m_follow.start();
    }
    // The focus may have been on a button of a page now hidden: Return goes to Finish.
    m_wizard.button(QWizard::FinishButton)->setFocus();
}

void WizardDonePage::askJobState()
{
    if (m_asking)
        return; // the last question is still out
    if (++m_asked == FollowFastCount)
        m_follow.setInterval(FollowSlowMs);
    m_asking = true;
    const QString queue = m_wizard.outcome().queue;
    const int job = m_wizard.outcome().job;
    m_wizard.services().printers.ask<PrinterJobState>(
        PrinterService::Question::JobState, [queue, job](Printers& printers) { return printers.jobState(queue, job); },
        this,
        [this](PrinterJobState state) {
            m_asking = false;
            showJobState(state);
        },
        [this](const QString&) { m_asking = false; });
}

void WizardDonePage::showJobState(const PrinterJobState& state)
{
    m_jobState->setText(jobStateText(state));
    if (ended(state.kind))
        m_follow.stop();
}

} // namespace qm
