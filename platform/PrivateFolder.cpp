#include "platform/PrivateFolder.h"

#include <QRandomGenerator>

namespace qm {

namespace {

constexpr char TemporaryPrefix[] = ".tmp-";
constexpr int TemporaryDigits = 16;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

QByteArray PrivateFolder::temporaryName()
{
    // A name of its own for each temporary file, so programs sharing the folder never write one file.
    return TemporaryPrefix +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(TemporaryDigits, '0');
}

bool PrivateFolder::isTemporaryName(const QByteArray& name)
{
    const qsizetype prefix = sizeof TemporaryPrefix - 1;
    if (name.size() != prefix + TemporaryDigits || !name.startsWith(TemporaryPrefix))
        return false;
    for (qsizetype i = prefix; i < name.size(); ++i)
        if (!isHexDigit(name[i]))
            return false;
    return true;
}

} // namespace qm
