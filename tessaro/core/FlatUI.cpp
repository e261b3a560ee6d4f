/*
 * Applies flat, rounded Qt style sheets to line edits, spin boxes, combo boxes, progress bars and
 * sliders. Each sheet is built from fixed pixel sizes and the colours the caller passes. Each
 * method joins its rule strings with no separator and sets the result on the widget, replacing any
 * sheet it had. instance() gives one process-wide FlatUI, made on first use under double-checked
 * locking.
 */
#include "FlatUI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QSpinBox>

#include <atomic>
#include <mutex>

// The sheets below are filled with chained QString::arg calls on purpose: each call replaces
// every occurrence of the lowest placeholder left, which several templates rely on ("%2" twice
// in the spin box, "-%3px" twice in the slider handles, "%1" after "%2" in the progress chunk).

namespace {
// Stored with release and read with acquire, so a thread that sees the pointer also sees the
// finished object.
std::atomic<FlatUI*> flatInstance{nullptr};
std::mutex flatInstanceMutex;
} // namespace

FlatUI* FlatUI::instance()
{
    // Fast path: once the object exists, callers never take the mutex.
    FlatUI* current = flatInstance.load(std::memory_order_acquire);
    if (!current) {
        const std::lock_guard lock(flatInstanceMutex);
        // A relaxed read is enough under the mutex, which orders it after any earlier store. This
        // second test stops two threads that both saw null from each making an object.
        current = flatInstance.load(std::memory_order_relaxed);
        if (!current) {
            // Not deleted in this code, so the returned pointer stays valid for the rest of the
            // run.
            current = new FlatUI;
            flatInstance.store(current, std::memory_order_release);
        }
    }
    return current;
}

void FlatUI::styleLineEdit(QLineEdit* edit, const QString& normalColor, const QString& focusColor)
{
    QStringList sheet;
    // Traced, this gives border-radius:5px and border:1px solid <normalColor> on a white box with
    // black text.
    sheet << QStringLiteral(
                 "QLineEdit{border-style:none;padding:3px;border-radius:%1px;border:%2px "
                 "solid %3;background-color: rgb(255, 255, 255);color: black;}")
                 .arg(5)
                 .arg(1)
                 .arg(normalColor);
    // On focus only the border colour changes; the width stays at 1px.
    sheet << QStringLiteral("QLineEdit:focus{border:%1px solid %2;}").arg(1).arg(focusColor);
    // Every rule ends with its closing brace, so plain concatenation gives a valid sheet.
    edit->setStyleSheet(sheet.join(QString()));
}

void FlatUI::styleSpinBox(QSpinBox* spin, const QString& normalColor, const QString& focusColor)
{
    // %1 becomes the 5px radius, both %2 the 1px border width, %3 the normal colour and %4 the
    // focus colour. Normal and focus borders then differ only in colour.
    const QString sheet =
        QStringLiteral(
            "QSpinBox { border-style: none; padding: 3px; border-radius: %1px; border: %2px solid "
            "%3; background: transparent;}QSpinBox:focus { border: %2px solid "
            "%4;}QSpinBox::up-button, QSpinBox::down-button { width: 24px; height: "
            "10px;}QSpinBox::up-button { subcontrol-position: top right; margin-right: "
            "1px;}QSpinBox::down-button { subcontrol-position: bottom right; margin-right: "
            "1px;}QSpinBox::up-arrow { width: 12px; height: 12px;}QSpinBox::down-arrow { width: "
            "12px; height: 12px;}")
            .arg(5)
            .arg(1)
            .arg(normalColor)
            .arg(focusColor);
    spin->setStyleSheet(sheet);
}

void FlatUI::styleComboBox(QComboBox* combo, const QString& normalColor, const QString& focusColor)
{
    QStringList sheet;
    // Same base and focus rules as the line edit, so both widgets look alike.
    sheet << QStringLiteral(
                 "QComboBox{border-style:none;padding:3px;border-radius:%1px;border:%2px "
                 "solid %3;background-color: rgb(255, 255, 255);color: black;}")
                 .arg(5)
                 .arg(1)
                 .arg(normalColor);
    sheet << QStringLiteral("QComboBox:focus{border:%1px solid %2;}").arg(1).arg(focusColor);
    // The 20px drop-down sits flush at the top right of the padding, with right corners rounded
    // 5px to match the box's radius.
    sheet << QStringLiteral(
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: "
        "20px; border-left-width: 0px; border-left-color: darkgray; border-left-style: solid;  "
        "border-top-right-radius: 5px; border-bottom-right-radius: 5px;}");
    // "heiht" is the sheet's long-standing text; Qt ignores the unknown property.
    sheet << QStringLiteral(
        "QComboBox::down-arrow { image: url(:/resource/down_arrow);width:10px;heiht:6px}");
    combo->setStyleSheet(sheet.join(QString()));
}

void FlatUI::styleProgressBar(QProgressBar* bar, const QString& backgroundColor,
                              const QString& chunkColor)
{
    QStringList sheet;
    // Traced: %1 becomes a 10pt font, %2 the background colour, %3 a 15px maximum height and %4 a
    // 3px radius.
    sheet << QStringLiteral("QProgressBar{font:%1pt;background:%2;max-height:%3px;border-radius:%"
                            "4px;text-align:center;border:none;}")
                 .arg(10)
                 .arg(backgroundColor)
                 .arg(15)
                 .arg(3);
    // This gives border-radius:3px;background-color:<chunkColor>, so the chunk keeps the bar's
    // rounding.
    sheet << QStringLiteral("QProgressBar:chunk{border-radius:%2px;background-color:%1;}")
                 .arg(chunkColor)
                 .arg(3);
    bar->setStyleSheet(sheet.join(QString()));
}

void FlatUI::styleSlider(QSlider* slider, const QString& normalColor, const QString& filledColor,
                         const QString& handleColor)
{
    QStringList sheet;
    // Horizontal groove and add-page share normalColor at 6px high with a 3px radius. The
    // sub-page, before the handle, shows filledColor.
    sheet << QStringLiteral(
                 "QSlider::groove:horizontal{background:%1;height:%2px;border-radius:%3px;}")
                 .arg(normalColor)
                 .arg(6)
                 .arg(3);
    sheet << QStringLiteral(
                 "QSlider::add-page:horizontal{background:%1;height:%2px;border-radius:%3px;}")
                 .arg(normalColor)
                 .arg(6)
                 .arg(3);
    sheet << QStringLiteral(
                 "QSlider::sub-page:horizontal{background:%1;height:%2px;border-radius:%3px;}")
                 .arg(filledColor)
                 .arg(6)
                 .arg(3);
    // Traced: %1 becomes handleColor, %2 a 10px width, both %3 2px and %4 a 5px radius. The
    // negative margins let the handle stand 2px out above and below the groove. It is white to 60%
    // of its radius, then blends into handleColor.
    sheet << QStringLiteral("QSlider::handle:horizontal{width:%2px;margin-top:-%3px;margin-bottom:-"
                            "%3px;border-radius:%4px;background:qradialgradient(spread:pad,cx:0.5,"
                            "cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.6 #FFFFFF,stop:0.8 %1);}")
                 .arg(handleColor)
                 .arg(10)
                 .arg(2)
                 .arg(5);
    // The vertical pages swap the two colours: the filled part is the add-page.
    sheet << QStringLiteral(
                 "QSlider::groove:vertical{width:%2px;border-radius:%3px;background:%1;}")
                 .arg(normalColor)
                 .arg(6)
                 .arg(3);
    sheet << QStringLiteral(
                 "QSlider::add-page:vertical{width:%2px;border-radius:%3px;background:%1;}")
                 .arg(filledColor)
                 .arg(6)
                 .arg(3);
    sheet << QStringLiteral(
                 "QSlider::sub-page:vertical{width:%2px;border-radius:%3px;background:%1;}")
                 .arg(normalColor)
                 .arg(6)
                 .arg(3);
    // The vertical handle is 11px high and stands 2px out to the left and right instead.
    sheet << QStringLiteral("QSlider::handle:vertical{height:%2px;margin-left:-%3px;margin-right:-"
                            "%3px;border-radius:%4px;background:qradialgradient(spread:pad,cx:0.5,"
                            "cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0.6 #FFFFFF,stop:0.8 %1);}")
                 .arg(handleColor)
                 .arg(11)
                 .arg(2)
                 .arg(5);
    // Horizontal and vertical rules sit in one sheet, so the same call styles a slider of either
    // orientation.
    slider->setStyleSheet(sheet.join(QString()));
}
