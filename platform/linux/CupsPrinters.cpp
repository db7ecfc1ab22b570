#include "platform/linux/CupsPrinters.h"

#include <cups/cups.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace qm {

namespace {

// How long a connection to the scheduler may take to open.
constexpr int ConnectTimeoutMs = 30000;
// How long cancelling a job may wait on the server; the job's thread alone waits.
constexpr int CancelTimeoutMs = 10000;

// A connection of its own to the scheduler, or null when there is none to be had.
http_t* connectForQuestion()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ConnectTimeoutMs, nullptr);
}

http_t* connectToScheduler()
{
    http_t* http = connectForQuestion();
    if (!http)
        throw std::runtime_error(std::string("Cannot reach the print server: ") + cupsLastErrorString());
    return http;
}

// One job on its own connection: created, its document opened, written to, finished or cancelled.
class CupsJob : public PrinterJob {
public:
    // Anything that fails after the job was created cancels it again and frees what was taken.
    CupsJob(const QByteArray& queue, const QByteArray& title, const PrinterOptions& options)
        : m_queue(queue), m_http(connectToScheduler())
    {
        try {
            open(title, options);
        } catch (...) {
            release();
            throw;
        }
    }

    ~CupsJob() override { release(); }

    int number() const override { return m_number; }

    void write(const char* data, std::size_t size) override
    {
        if (cupsWriteRequestData(m_http, data, size) != HTTP_STATUS_CONTINUE)
            fail("The printer stopped taking the document");
    }

    void finish() override
    {
        if (cupsFinishDestDocument(m_http, m_dest, m_info) > IPP_STATUS_OK_CONFLICTING)
            fail("The printer did not accept the document");
        m_finished = true;
    }

private:
    void open(const QByteArray& title, const PrinterOptions& options)
    {
        m_dest = cupsGetNamedDest(m_http, m_queue.constData(), nullptr);
        if (!m_dest)
            fail("No such printer");
        m_info = cupsCopyDestInfo(m_http, m_dest);
        cups_option_t* list = nullptr;
        int count = 0;
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.constData(), value.constData(), count, &list);
        const ipp_status_t created =
            cupsCreateDestJob(m_http, m_dest, m_info, &m_number, title.constData(), count, list);
        cupsFreeOptions(count, list);
        if (created > IPP_STATUS_OK_CONFLICTING || m_number <= 0)
            fail("The printer did not take the job");
        if (cupsStartDestDocument(m_http, m_dest, m_info, m_number, title.constData(), CUPS_FORMAT_PDF, 0, nullptr,
                                  1) != HTTP_STATUS_CONTINUE)
            fail("The printer did not take the document");
    }

    // Runs on the job's thread, never the window's: cancelling may wait on the server, up to its
    // own time limit.
    void release()
    {
        if (m_number > 0 && !m_finished) {
            // The connection may be in the middle of the document: closing it ends the upload, and
            // a connection of its own then cancels the job.
            httpClose(m_http);
            m_http = nullptr;
            if (http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                            CancelTimeoutMs, nullptr)) {
                httpSetTimeout(http, CancelTimeoutMs / 1000.0, nullptr, nullptr);
                cupsCancelJob2(http, m_queue.constData(), m_number, 0);
                httpClose(http);
            }
        }
        if (m_info)
            cupsFreeDestInfo(m_info);
        if (m_dest)
            cupsFreeDests(1, m_dest);
        if (m_http)
            httpClose(m_http);
        m_info = nullptr;
        m_dest = nullptr;
        m_http = nullptr;
    }

    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error(std::string(what) + ": " + cupsLastErrorString());
    }

    QByteArray m_queue;
    http_t* m_http;
    cups_dest_t* m_dest = nullptr;
    cups_dinfo_t* m_info = nullptr;
    int m_number = 0;
    bool m_finished = false;
};

// Whether what the server says of a job means that it cannot reach the printer. The network
// backends give no state keyword for it, only one of these messages (in the job's language; in
// another, the message itself is shown); a printer that says it is off gives "offline-report".
bool printerNotAnswering(const QString& message, ipp_attribute_t* reasons)
{
    static const char* const messages[] = {"The printer may not exist or is unavailable at this time.",
                                           "Waiting for printer to become available.", "The printer is not responding.",
                                           "The printer is unreachable at this time."};
    for (const char* m : messages)
        if (message.trimmed() == QLatin1String(m))
            return true;
    for (int i = 0; reasons && i < ippGetCount(reasons); ++i) {
        const char* reason = ippGetString(reasons, i, nullptr);
        if (reason && (strncmp(reason, "offline", 7) == 0 || strncmp(reason, "timed-out", 9) == 0))
            return true;
    }
    return false;
}

PrinterJobState::Kind kindOf(int state)
{
    switch (state) {
    case IPP_JSTATE_PENDING:
        return PrinterJobState::Kind::Pending;
    case IPP_JSTATE_HELD:
        return PrinterJobState::Kind::Held;
    case IPP_JSTATE_PROCESSING:
        return PrinterJobState::Kind::Processing;
    case IPP_JSTATE_STOPPED:
        return PrinterJobState::Kind::Stopped;
    case IPP_JSTATE_CANCELED:
        return PrinterJobState::Kind::Cancelled;
    case IPP_JSTATE_ABORTED:
        return PrinterJobState::Kind::Aborted;
    case IPP_JSTATE_COMPLETED:
        return PrinterJobState::Kind::Completed;
    default:
        return PrinterJobState::Kind::Unknown;
    }
}

// The print server's name for a size ("210 x 297 mm", "4 x 6 \""), led by the size's common name
// where it has one ("A4 (210 x 297 mm)"); an inch mark is written out, as a straight quote reads
// as the start of a quotation.
QString mediaLabel(const char* localized, const char* media)
{
    QString label = QString::fromUtf8(localized ? localized : media);
    label.replace(QLatin1String(" \""), QLatin1String(" in"));
    const pwg_media_t* pwg = pwgMediaForPWG(media);
    if (pwg && pwg->ppd && !QChar::fromLatin1(pwg->ppd[0]).isDigit()) {
        const QString common = QString::fromUtf8(pwg->ppd);
        if (!label.startsWith(common))
            label = QStringLiteral("%1 (%2)").arg(common, label);
    }
    return label;
}

// What the print server answered to the last request it refused, in its own words.
std::string serverSaid() { return std::string("The print server said: ") + cupsLastErrorString(); }

// The print server's queues as it lists them now (no list is kept, so a queue added meanwhile is
// seen), freed when this goes. A machine without a print server has no queues: only the built-in
// printer. A server that refuses the listing throws its words, so its refusal is never taken for
// a server without printers.
class ServerDestinations {
public:
    ServerDestinations()
    {
        http_t* http = connectForQuestion();
        if (!http)
            return;
        m_count = cupsGetDests2(http, &m_dests);
        // A server without queues answers "not found"; any other failure is its refusal.
        const ipp_status_t status = cupsLastError();
        const std::string refusal = serverSaid();
        httpClose(http);
        if (m_count == 0 && status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_FOUND)
            throw std::runtime_error(refusal);
    }
    ~ServerDestinations() { cupsFreeDests(m_count, m_dests); }
    ServerDestinations(const ServerDestinations&) = delete;
    ServerDestinations& operator=(const ServerDestinations&) = delete;

    const cups_dest_t* begin() const { return m_dests; }
    const cups_dest_t* end() const { return m_dests + m_count; }
    // The system's or the user's default, or null.
    const cups_dest_t* defaultDest() const { return cupsGetDest(nullptr, nullptr, m_count, m_dests); }

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

} // namespace

QStringList CupsPrinters::installedPrinterNames()
{
    QStringList names{BuiltInPdfPrinter};
    for (const cups_dest_t& dest : ServerDestinations())
        if (!dest.instance)
            names.append(QString::fromUtf8(dest.name));
    return names;
}

QString CupsPrinters::defaultPrinter()
{
    const ServerDestinations dests;
    const cups_dest_t* chosen = dests.defaultDest();
    return chosen ? QString::fromUtf8(chosen->name) : QString();
}

std::vector<PrinterDescription> CupsPrinters::describedPrinters()
{
    std::vector<PrinterDescription> all;
    for (const cups_dest_t& dest : ServerDestinations()) {
        if (dest.instance)
            continue;
        const auto option = [&dest](const char* name) {
            return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options)).trimmed();
        };
        all.push_back(
            PrinterDescription{QString::fromUtf8(dest.name), option("printer-info"), option("printer-location")});
    }
    return all;
}

PrinterPapers CupsPrinters::papersOf(const QString& printer)
{
    PrinterPapers papers;
    // Asked only of a queue the server listed: a server gone since is an error too.
    http_t* http = connectForQuestion();
    if (!http)
        throw std::runtime_error("The print server cannot be reached.");
    cups_dest_t* dest = cupsGetNamedDest(http, printer.toUtf8().constData(), nullptr);
    cups_dinfo_t* info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
    const std::string refusal = info ? std::string() : serverSaid();
    if (info) {
        const int count = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (!cupsGetDestMediaByIndex(http, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
                continue;
            const char* label = cupsLocalizeDestMedia(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
            papers.media.push_back(PrinterMedia{QString::fromUtf8(size.media), mediaLabel(label, size.media),
                                                size.width, size.length, size.left, size.bottom, size.right, size.top});
        }
        cups_size_t chosen{};
        if (cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &chosen))
            papers.defaultMedia = QString::fromUtf8(chosen.media);
        cupsFreeDestInfo(info);
    }
    if (dest)
        cupsFreeDests(1, dest);
    httpClose(http);
    if (!info)
        throw std::runtime_error(refusal);
    return papers;
}

std::unique_ptr<PrinterJob> CupsPrinters::startPdfJob(const QString& printer, const QString& title,
                                                      const PrinterOptions& options)
{
    return std::make_unique<CupsJob>(printer.toUtf8(), title.toUtf8(), options);
}

PrinterJobState CupsPrinters::jobState(const QString& printer, int job)
{
    http_t* http = connectForQuestion();
    if (!http)
        return {};
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-printer-state-message", "job-state-reasons",
                                         "job-printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/jobs/");
    PrinterJobState state;
    if (response) {
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            state.kind = kindOf(ippGetInteger(a, 0));
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            state.reason = QString::fromUtf8(ippGetString(a, 0, nullptr));
        state.printerNotAnswering =
            printerNotAnswering(state.reason, ippFindAttribute(response, "job-printer-state-reasons", IPP_TAG_KEYWORD));
        // A job that waits or went wrong without a message at least gives its reason's keyword.
        const bool needsReason = state.kind == PrinterJobState::Kind::Stopped ||
                                 state.kind == PrinterJobState::Kind::Held ||
                                 state.kind == PrinterJobState::Kind::Aborted;
        if (state.reason.isEmpty() && needsReason)
            if (ipp_attribute_t* a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
                const QString reason = QString::fromUtf8(ippGetString(a, 0, nullptr));
                if (reason != QLatin1String("none"))
                    state.reason = reason;
            }
        ippDelete(response);
    }
    httpClose(http);
    return state;
}

} // namespace qm
