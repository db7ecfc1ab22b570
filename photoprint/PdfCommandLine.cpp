/*
 * Turns the byte-string arguments of quillmere-pdf into a PdfCommand and reads path lists,
 * reporting every usage error by throwing std::invalid_argument with a message for the user.
 * parsePdfCommand starts from the caller's defaults, walks the arguments once, lets each option
 * overwrite what came before, and checks the command as a whole only after the last argument.
 * Paths stay bytes throughout. A --from-file list is only recorded here: the caller reads it and
 * passes its bytes to appendPathsFromList, which shares the MaxPictures limit through
 * tooManyPictures. pdfCommandUsage builds its help from the same paper and layout lists the parser
 * accepts.
 */
#include "photoprint/PdfCommandLine.h"

#include "photoprint/LayoutRoom.h"
#include "platform/PathText.h"
#include "platform/PrintableText.h"
#include "platform/ProgramArguments.h"

#include <QLocale>
#include <QStringList>

#include <stdexcept>

namespace qm {

namespace {

// Being [[noreturn]], it can end a lambda that must otherwise return a value, as the value lambda
// below does.
[[noreturn]] void usageError(const QString& text) { throw std::invalid_argument(text.toStdString()); }

// Spaces are removed so each listed name is one shell word, e.g. "10 x 15 cm" becomes "10x15cm";
// paperNamed ignores spaces, so the listed form is accepted back.
QStringList paperNames()
{
    QStringList names;
    for (const Paper& paper : papers())
        names.append(QString(paper.name).remove(QLatin1Char(' ')));
    return names;
}

// Every layout's keyword, in pageLayouts order, for the help text and the unknown-layout message.
QStringList layoutKeywords()
{
    QStringList names;
    for (const PageLayout& layout : pageLayouts())
        names.append(layout.keyword);
    return names;
}

} // namespace

// %1 and %2 are filled from paperNames and layoutKeywords, so the help names exactly what the
// parser accepts.
QString pdfCommandUsage()
{
    return QStringLiteral(
               "Usage: quillmere-pdf [OPTION]... -o OUT.pdf FILE...\n"
               "Puts JPEG pictures into a PDF without decoding or re-encoding them.\n\n"
               "  -o, --output OUT.pdf  the PDF to write (replaced only once it is complete; - for standard output)\n"
               "  --paper NAME          %1 (default: A4, or Letter where the locale measures in inches)\n"
               "  --landscape           turn the paper (not for the full page layout, whose pages follow "
               "each picture)\n"
               "  --layout NAME         %2 (default: full)\n"
               "  --frame WxH(mm|cm|in) frames of that size, as many as fit a page (e.g. 60x90mm)\n"
               "  --margins WHAT        printer (a quarter inch), borderless, or a length on every side\n"
               "                        such as 5mm or 0.25in (default: printer)\n"
               "  --contact-pictures F  small (copies made at 300 dpi for the sheet, quality 90) or full\n"
               "                        (the files as they are) on a contact sheet (default: small)\n"
               "  --fill                fill each frame, cutting what overflows (default: whole pictures)\n"
               "  --no-turn             never turn a picture to match its frame's shape\n"
               "  --cut-guides          thin lines to cut the prints of a sheet apart along\n"
               "  --caption WHAT        none, name or date (taken) under each picture (default: none;\n"
               "                        a contact sheet always names its pictures)\n"
               "  --copies N            copies of each picture, 1 to 99 (default: 1)\n"
               "  --title TEXT          the document's title (default: the PDF's file name)\n"
               "  --from-file LIST      read more picture paths from LIST, one per line (several add up in order)\n"
               "  -h, --help            show this help\n"
               "  --version             show the program's version\n\n"
               "Exit status: 0 when every picture went in, 1 when some were refused (each is named on\n"
               "standard error), 2 on a usage error or when no PDF could be written.\n")
        .arg(paperNames().join(QStringLiteral(", ")), layoutKeywords().join(QStringLiteral(", ")));
}

// A repeated option wins by coming last, because each branch overwrites its field; --layout and
// --frame both set options.layout, so the later of the two decides. Only pictures and --from-file
// lists accumulate.
PdfCommand parsePdfCommand(const std::vector<QByteArray>& arguments, const PhotoJobOptions& defaults)
{
    PdfCommand command;
    command.options = defaults;
    bool titled = false, optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const QByteArray& a = arguments[i];
        // After "--" every argument is a picture even if it starts with '-'; a lone "-" is a
        // picture (standard input) at any point.
        if (optionsEnded || !a.startsWith('-') || a == "-") {
            // "-" goes in as it is, without typedPath or picturesNamedBy.
            if (a == "-") {
                command.pictures.push_back(a);
                continue;
            }
            // Any other picture argument goes through typedPath and picturesNamedBy, and all the
            // paths it yields are appended in order.
            for (const QByteArray& picture : picturesNamedBy(typedPath(a)))
                command.pictures.push_back(picture);
            continue;
        }
        // Takes the next argument as this option's value by advancing i, so the loop does not read
        // it again; a value that looks like an option is still taken, e.g. "--title -x" titles the
        // document "-x".
        const auto value = [&]() -> const QByteArray& {
            if (i + 1 >= arguments.size())
                usageError(QStringLiteral("%1 needs a value").arg(printableText(a)));
            return arguments[++i];
        };
        // A file name that looks like an option is a forgotten name; "-" is standard input or output.
        const auto fileName = [&]() -> const QByteArray& {
            const QByteArray& name = value();
            if (name.startsWith('-') && name != "-")
                usageError(QStringLiteral("%1 needs a file name, not the option %2")
                               .arg(printableText(a), printableText(name)));
            return name;
        };
        // "--" is not itself a picture; only the arguments after it are treated as pictures.
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help") {
            command.help = true;
        } else if (a == "--version") {
            command.version = true;
        } else if (a == "-o" || a == "--output") {
            command.output = typedPath(fileName());
        } else if (a == "--paper") {
            const QString name = QString::fromUtf8(value());
            const std::optional<Paper> paper = paperNamed(name);
            if (!paper)
                usageError(QStringLiteral("Unknown paper \"%1\"; one of: %2")
                               .arg(name, paperNames().join(QStringLiteral(", "))));
            command.options.paper = *paper;
        } else if (a == "--landscape") {
            command.options.landscape = true;
        } else if (a == "--layout") {
            const QString name = QString::fromUtf8(value());
            const std::optional<PageLayout> layout = layoutNamed(name);
            if (!layout)
                usageError(QStringLiteral("Unknown layout \"%1\"; one of: %2")
                               .arg(name, layoutKeywords().join(QStringLiteral(", "))));
            command.options.layout = *layout;
        } else if (a == "--frame") {
            const QString text = QString::fromUtf8(value());
            // A frame size replaces whatever layout was chosen with a custom one of that frame.
            const std::optional<QSizeF> frame = frameSizeNamed(text);
            if (!frame)
                usageError(
                    QStringLiteral("--frame takes a size such as 60x90mm, 6x9cm or 2x3in, not \"%1\"").arg(text));
            command.options.layout = customLayout(*frame);
        } else if (a == "--margins") {
            const QString text = QString::fromUtf8(value());
            const std::optional<MarginChoice> named = marginChoiceNamed(text);
            // "custom" is a known keyword but carries no length, so it falls through to
            // lengthNamed and then to the error; "5mm" sets Custom with that length in points.
            if (named && named != MarginChoice::Custom) {
                command.options.margins = *named;
            } else if (const std::optional<double> margin = lengthNamed(text)) {
                command.options.margins = MarginChoice::Custom;
                command.options.customMarginPt = *margin;
            } else {
                usageError(
                    QStringLiteral("--margins takes printer, borderless or a length such as 5mm or 0.25in, not \"%1\"")
                        .arg(text));
            }
        } else if (a == "--contact-pictures") {
            // Compared as bytes, so "Small" is refused.
            const QByteArray form = value();
            if (form != "small" && form != "full")
                usageError(
                    QStringLiteral("--contact-pictures takes small or full, not \"%1\"").arg(printableText(form)));
            command.options.contactPictures = form == "small" ? ContactPictures::Small : ContactPictures::Full;
        } else if (a == "--fill") {
            command.options.placement.fill = true;
        } else if (a == "--no-turn") {
            command.options.placement.turn = false;
        } else if (a == "--cut-guides") {
            command.options.cutGuides = true;
        } else if (a == "--caption") {
            const QString keyword = QString::fromUtf8(value());
            const std::optional<CaptionChoice> choice = captionChoiceNamed(keyword);
            if (!choice)
                usageError(QStringLiteral("--caption takes none, name or date, not \"%1\"").arg(keyword));
            command.options.captions = *choice;
        } else if (a == "--copies") {
            bool ok = false;
            // A non-number leaves ok false; "0" or "100" parse but fail the range 1 to MaxCopies.
            const int copies = value().toInt(&ok);
            if (!ok || copies < 1 || copies > MaxCopies)
                usageError(QStringLiteral("--copies takes a whole number from 1 to %1").arg(MaxCopies));
            command.options.copies = copies;
        } else if (a == "--title") {
            command.options.title = QString::fromUtf8(value());
            titled = true;
        } else if (a == "--from-file") {
            // Only recorded; the list's paths are appended later by the caller.
            command.listFiles.push_back(typedPath(fileName()));
        } else {
            usageError(QStringLiteral("Unknown option %1").arg(printableText(a)));
        }
    }
    // With --help or --version nothing else is required, e.g. "--help" alone needs no -o.
    if (command.help || command.version)
        return command;
    if (command.output.isEmpty())
        usageError(QStringLiteral("No output file: give -o OUT.pdf"));
    // A command with only --from-file lists passes here, before any list has been read.
    if (command.pictures.empty() && command.listFiles.empty())
        usageError(QStringLiteral("No pictures given"));
    // Only command-line pictures are counted now; appendPathsFromList checks the total as list
    // paths are added.
    if (static_cast<qsizetype>(command.pictures.size()) > MaxPictures)
        tooManyPictures();
    // Any non-empty problem text from layoutRoomProblem is reported as the usage error, word for
    // word.
    if (const QString problem = layoutRoomProblem(command.options); !problem.isEmpty())
        usageError(problem);
    // The default title is the output's last path component without ".pdf": "out/trip.pdf" gives
    // "trip", "-" gives "Photos"; endsWith is case-sensitive, so "trip.PDF" keeps its ending.
    if (!titled) {
        const QByteArray name = command.output.mid(command.output.lastIndexOf('/') + 1);
        command.options.title = command.output == "-"
                                    ? QStringLiteral("Photos")
                                    : QString::fromUtf8(name.endsWith(".pdf") ? name.chopped(4) : name);
    }
    return command;
}

// An English locale formats the limit with its group separator, "100,000", whatever the user's
// locale.
void tooManyPictures()
{
    usageError(QStringLiteral("More than %1 pictures: make several PDFs of fewer")
                   .arg(QLocale(QLocale::English).toString(MaxPictures)));
}

void appendPathsFromList(const QByteArray& list, std::vector<QByteArray>& paths)
{
    // Checked over the whole list before any path is appended, so a list holding a NUL byte adds
    // nothing.
    if (list.contains('\0'))
        usageError(QStringLiteral("The list holds a NUL byte: it is not a list of paths, one per line"));
    // Line by line, never all lines at once: a list of millions of short lines stays small.
    qsizetype start = list.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Skips a UTF-8 byte-order mark; each pass takes one line, ending at the next '\n' or at the
    // end of the list.
    while (start < list.size()) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0)
            end = list.size();
        // A '\r' before the '\n' is dropped: "a.jpg\r\n" gives length 5. The end > start test
        // keeps an empty line from reading the byte before it.
        const qsizetype length = end - start - (end > start && list[end - 1] == '\r' ? 1 : 0);
        // Checked on the length before the line is copied.
        if (length > MaxListLine)
            usageError(QStringLiteral("A line of the list is longer than %1 bytes: it is not a list of paths")
                           .arg(MaxListLine));
        const QByteArray line = list.mid(start, length);
        // Only lines of nothing but blanks are skipped; other lines are kept untrimmed, so spaces
        // around a path stay part of it.
        if (!line.trimmed().isEmpty()) {
            // Counts what paths already holds too, so a list appended after others cannot push the
            // total past MaxPictures; the check comes before the push.
            if (static_cast<qsizetype>(paths.size()) >= MaxPictures)
                tooManyPictures();
            paths.push_back(typedPath(line));
        }
        // Moves past the '\n'; after the last line start exceeds list.size() and the loop ends, so
        // a final line break is optional.
        start = end + 1;
    }
}

} // namespace qm
