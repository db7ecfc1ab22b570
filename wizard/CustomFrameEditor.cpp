/*
 * Builds the custom frame row: width and height spin boxes and a unit box, with the size itself
 * kept unrounded in points in m_frame. Typing recomputes m_frame from the boxes and emits changed.
 * A unit switch shows m_frame again through setFrame, which writes the boxes with their signals
 * blocked.
 */
#include "wizard/CustomFrameEditor.h"

#include "photoprint/Paper.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

namespace qm {

CustomFrameEditor::CustomFrameEditor(QWidget* parent) : QWidget(parent)
{
    m_width = new QDoubleSpinBox(this);
    m_width->setObjectName(QStringLiteral("customWidth"));
    m_height = new QDoubleSpinBox(this);
    m_height->setObjectName(QStringLiteral("customHeight"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("customUnit"));
    m_unit->addItems({QStringLiteral("mm"), QStringLiteral("in")});
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_width);
    row->addWidget(new QLabel(QStringLiteral("x"), this));
    row->addWidget(m_height);
    row->addWidget(m_unit);
    // The default is set before the connections exist, so it announces no change.
    setFrame(QSizeF(60, 90) * pointsPerMm, false);
    const auto typed = [this] {
        // The typed values times the unit's points: 3.25 in becomes 3.25 × 72 = 234 points.
        m_frame = QSizeF(m_width->value(), m_height->value()) * pointsPerUnit();
        Q_EMIT changed();
    };
    connect(m_width, &QDoubleSpinBox::valueChanged, this, typed);
    connect(m_height, &QDoubleSpinBox::valueChanged, this, typed);
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] {
        // The same frame in the other unit: 60 mm reads 2.36 in, not 60 in, and back to 60 mm
        // exactly, as the frame itself is kept unrounded.
        setFrame(m_frame, inInches());
        Q_EMIT changed();
    });
}

bool CustomFrameEditor::inInches() const { return m_unit->currentIndex() == 1; }

double CustomFrameEditor::pointsPerUnit() const { return inInches() ? 72.0 : pointsPerMm; }

QSizeF CustomFrameEditor::frame() const { return m_frame; }

void CustomFrameEditor::setFrame(QSizeF frame, bool inInches)
{
    // Without the blockers, setValue would reach the typed lambda, which would replace m_frame
    // with the boxes' rounded values and emit changed.
    const QSignalBlocker blockWidth(m_width), blockHeight(m_height), blockUnit(m_unit);
    // The index goes first because pointsPerUnit below reads it.
    m_unit->setCurrentIndex(inInches ? 1 : 0);
    m_frame = frame;
    // Inches to two places (3.25 in), millimetres to one.
    const int decimals = inInches ? 2 : 1;
    // Decimals and range change before the values, so a new value is not rounded or clamped by the
    // previous unit's settings.
    for (QDoubleSpinBox* side : {m_width, m_height}) {
        side->setDecimals(decimals);
        side->setRange(inInches ? 0.05 : 1, inInches ? 40 : 1000);
    }
    m_width->setValue(frame.width() / pointsPerUnit());
    m_height->setValue(frame.height() / pointsPerUnit());
}

} // namespace qm
