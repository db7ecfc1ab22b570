/*
 * Paths stay bytes: Qt's file-name encoding converts them to and from text, shownPath always reads
 * UTF-8, and comparison is byte for byte.
 */
#include "platform/PathText.h"

#include <QFile>

namespace qm {

QByteArray pathBytes(const QString& path) { return QFile::encodeName(path); }

QString pathText(const QByteArray& path) { return QFile::decodeName(path); }

QByteArray typedPath(const QByteArray& path) { return path; }

QString shownPath(const QByteArray& path) { return QString::fromUtf8(path); }

bool samePathText(const QByteArray& a, const QByteArray& b) { return a == b; }

} // namespace qm
