#pragma once
// The streams of a command-line program: its standard streams and a file named on its command
// line. Text goes to a console through the console's own calls, so every script shows; the PDF goes
// to standard output byte for byte.
#include <QByteArray>

#include <cstddef>
#include <cstdio>
#include <string>

namespace qm {

enum class StandardStream { Output, Error };

// True when the stream is a terminal (a console window on Windows).
bool isTerminal(StandardStream stream);

// Writes UTF-8 text for the user.
void writeText(StandardStream stream, const QByteArray& text);

// Writes bytes to standard output unchanged (no line ends translated). False with the system's
// reason when it cannot.
bool writeStandardOutput(const char* data, std::size_t size, std::string* reason);

// True when standard output is the file at path: writing there would replace it.
bool standardOutputIs(const QByteArray& path);

// Standard input, read as bytes.
std::FILE* standardInput();
// The file at path opened to read bytes; null with errno set when it cannot be opened.
std::FILE* openToRead(const QByteArray& path);

} // namespace qm
