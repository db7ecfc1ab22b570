#include "grid/CaptionCache.h"

#include <QFontMetrics>
#include <QTextOption>

namespace qm {

const QStaticText& CaptionCache::caption(qint64 index, const QByteArray& fileName, int width, const QFont& font)
{
    Entry& entry = m_captions[index];
    if (entry.width != width || entry.font != font) {
        // One line: breaks in a name show as spaces. Ampersands stay as they are.
        QString line = QString::fromUtf8(fileName);
        line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        entry.width = width;
        entry.font = font;
        entry.text = QStaticText(QFontMetrics(font).elidedText(line, Qt::ElideRight, width));
        entry.text.setTextFormat(Qt::PlainText);
        // A name reads left to right whatever its script, as file managers show it: an Arabic or
        // Hebrew name keeps its extension at the end instead of the paragraph turning round.
        QTextOption direction;
        direction.setTextDirection(Qt::LeftToRight);
        entry.text.setTextOption(direction);
        entry.text.setPerformanceHint(QStaticText::AggressiveCaching);
        entry.text.prepare(QTransform(), font);
    }
    return entry.text;
}

} // namespace qm
