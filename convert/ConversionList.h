#pragma once
// The ordered list of pictures to convert, kept in a list box: one full path per row. Each row shows
// the path as UTF-8 and keeps its exact bytes, so a name that is not valid UTF-8 still reaches the
// viewer and the conversion.
#include <QByteArray>
#include <QList>
#include <QPoint>

class QListWidget;

namespace qm {

class ConversionList {
public:
    explicit ConversionList(QListWidget& list) : m_list(list) {}

    int count() const;
    QByteArray pathAt(int row) const;
    QList<QByteArray> paths() const;

    // The first selected row, the count read anew at each step; -1 when none.
    int FirstSelectedRow() const;
    // Whether a row holds exactly this path.
    bool isListed(const QByteArray& path) const;
    // Inserts at row; -1 appends.
    void insertPath(int row, const QByteArray& path);
    void removeRow(int row);
    void clear();
    // The row under a point of the list's viewport, or -1.
    int rowAtPoint(QPoint point) const;
    // Exchanges the paths of two rows in one update; the selection stays on its row.
    void SwapRows(int a, int b);
    // Clears the selection and selects row.
    void selectOnly(int row);

private:
    QListWidget& m_list;
};

} // namespace qm
