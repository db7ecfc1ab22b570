#pragma once
// The texts of the main window's status line. Pure functions, no widget.
#include <QLocale>
#include <QString>

namespace qm {

// Short size text in powers of 1024: "0 byte", "2 kB", "1.13 MB", "1.5 GB". Rounds half away from
// zero on the shown decimal digits and uses the locale's decimal separator.
QString FormatSize(qint64 size, const QLocale& locale = QLocale::system());

// "12 items, 3 selected (1.13 MB)"
QString selectionStatusText(int itemCount, int selectedCount, qint64 selectedBytes,
                            const QLocale& locale = QLocale::system());

// The hint after a folder was opened; empty when it holds no picture.
QString openedStatusText(int itemCount);

inline const QString StartStatusText = QStringLiteral("Click the Open button to select a folder of JPG files.");

} // namespace qm
