#pragma once
// A frame size of the user's own: width, height and unit (millimetres or inches). A change of
// unit keeps the size and shows it in the new unit; the orientation is the one typed.
#include <QSizeF>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;

namespace qm {

class CustomFrameEditor : public QWidget {
    Q_OBJECT
public:
    explicit CustomFrameEditor(QWidget* parent = nullptr);

    // In points.
    QSizeF frame() const;
    bool inInches() const;
    // Shows a size in points in that unit, without a word of change.
    void setFrame(QSizeF frame, bool inInches);

Q_SIGNALS:
    void changed();

private:
    double pointsPerUnit() const;

    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QComboBox* m_unit;
    QSizeF m_frame; // as typed or set, before the boxes round it
};

} // namespace qm
