#pragma once
// The full-screen picture viewer of the Preview command: one picture fitted to the screen and turned
// upright by its EXIF orientation on black. Esc, any other key, a click or closing ends it.
#include <QImage>
#include <QWidget>

namespace qm {

// The picture at path (bytes) decoded at the smallest scale that still covers size, turned upright;
// a null image when it cannot be read.
QImage loadPictureForScreen(const QByteArray& path, QSize size);

class PictureViewer : public QWidget {
public:
    PictureViewer(QImage picture, QString name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
    QString m_name;
};

} // namespace qm
