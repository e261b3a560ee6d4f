#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QSlider;
class QSpinBox;

// Flat style sheets for single widgets. Each builder replaces the widget's whole sheet.
// GUI thread only.
class FlatUI : public QObject
{
    Q_OBJECT
public:
    // Made on first use and kept for the life of the process.
    static FlatUI* instance();

    void styleLineEdit(QLineEdit* edit, const QString& normalColor, const QString& focusColor);
    void styleSpinBox(QSpinBox* spin, const QString& normalColor, const QString& focusColor);
    void styleComboBox(QComboBox* combo, const QString& normalColor, const QString& focusColor);
    void styleProgressBar(QProgressBar* bar, const QString& backgroundColor,
                          const QString& chunkColor);
    void styleSlider(QSlider* slider, const QString& normalColor, const QString& filledColor,
                     const QString& handleColor);

private:
    FlatUI() = default;
};
