#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWidgetAction>
#include <QtMath>

namespace {

// Object names alone repeat (pages built from one form), so the path holds every parent; an
// unnamed object is its class and its place among its unnamed siblings of that class (the
// buttons of a button box).
QString pathOf(const QWidget* widget, const QWidget* window)
{
    QStringList parts;
    for (const QObject* at = widget; at && at != window; at = at->parent()) {
        if (!at->objectName().isEmpty()) {
            parts.prepend(at->objectName());
            continue;
        }
        const QString kind = QString::fromLatin1(at->metaObject()->className());
        int place = 0;
        if (at->parent())
            for (const QObject* sibling : at->parent()->children()) {
                if (sibling == at)
                    break;
                if (sibling->objectName().isEmpty() && sibling->metaObject() == at->metaObject())
                    ++place;
            }
        parts.prepend(place == 0 ? kind : kind + QStringLiteral("[%1]").arg(place));
    }
    return parts.join(QLatin1Char('/'));
}

QString readable(const QString& text)
{
    QString plain =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    plain.remove(QLatin1Char('&'));
    return plain.simplified();
}

// A mnemonic's '&' is drawn as an underline, "&&" as one '&'.
QString drawn(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return text.replace(mnemonic, QStringLiteral("\\1"));
}

void addActions(QMap<QString, QString>& texts, const QString& where, const QList<QAction*>& actions)
{
    for (int i = 0; i < actions.size(); ++i) {
        if (!actions[i]->isSeparator() && !actions[i]->text().isEmpty())
            texts.insert(where + QStringLiteral("#action%1").arg(i), readable(actions[i]->text()));
        // A caption drawn by a widget of its own says what it shows through a "title" property.
        if (auto* shown = qobject_cast<QWidgetAction*>(actions[i]); shown && shown->defaultWidget())
            if (const QString title = shown->defaultWidget()->property("title").toString();
                !title.isEmpty())
                texts.insert(where + QStringLiteral("#caption%1").arg(i), readable(title));
        if (QMenu* sub = actions[i]->menu())
            addActions(texts, where + QStringLiteral("/%1").arg(i), sub->actions());
    }
}

void gather(QWidget* window, QMap<QString, QString>& texts)
{
    if (!window->windowTitle().isEmpty())
        texts.insert(QStringLiteral("#title"), readable(window->windowTitle()));
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QString where = pathOf(widget, window);
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            addActions(texts, where, menu->actions());
            continue;
        }
        if (!widget->isVisibleTo(window))
            continue;
        const auto put = [&texts, &where](const char* kind, const QString& text) {
            if (!readable(text).isEmpty())
                texts.insert(where + QLatin1Char('#') + QLatin1String(kind), readable(text));
        };
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            put("text", label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            put("text", button->text());
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->menu())
                addActions(texts, where + QStringLiteral("#menu"), push->menu()->actions());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            put("title", group->title());
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            put("placeholder", edit->placeholderText());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                put(qPrintable(QStringLiteral("item%1").arg(i)), combo->itemText(i));
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                put(qPrintable(QStringLiteral("tab%1").arg(i)), tabs->tabText(i));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            QAbstractItemModel* model = view->model();
            for (int i = 0; model && i < model->columnCount(); ++i)
                put(qPrintable(QStringLiteral("column%1").arg(i)),
                    model->headerData(i, Qt::Horizontal).toString());
        }
    }
}

// Draws nothing; notes each run of text that reaches past the painter's clip. Every widget
// paints inside its own rectangle and QPainter clips a boxed text that overflows its box, so a
// text that leaves the clip is cut where the user sees it, however the widget draws it.
class CutTextRecorder : public QPaintEngine
{
public:
    CutTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QStringList found;
    QStringList drawn; // every run of text, in the order painted
    // Content that scrolls sideways may reach past the widget's edge: only a text's own box counts.
    bool scrollsSideways = false;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        if (item.text().trimmed().isEmpty())
            return;
        drawn << item.text();
        // The widget's own rectangle, and the box a boxed text is clipped to.
        QRectF room(QPointF(0, 0),
                    QSizeF(painter()->device()->width(), painter()->device()->height()));
        if (scrollsSideways)
            room.setLeft(-1e9), room.setRight(1e9);
        if (painter()->hasClipping())
            room &= painter()->clipBoundingRect();
        // A line scrolled out of sight above or below is not cut.
        const QRectF line(at.x(), at.y() - item.ascent(), item.width(),
                          item.ascent() + item.descent());
        if (line.bottom() <= room.top() || line.top() >= room.bottom())
            return;
        // Half a pixel either way is antialiasing, not a cut letter.
        if (at.x() >= room.left() - 0.5 && at.x() + item.width() <= room.right() + 1.5)
            return;
        found << QStringLiteral("painted \"%1\" (needs %2, has %3)")
                     .arg(item.text())
                     .arg(qCeil(item.width()))
                     .arg(qFloor(room.width()));
    }
};

// Whether the widget shows part of something its user scrolls sideways (a table wider than its
// view, and its header).
bool scrollsSideways(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(at);
            area && area->horizontalScrollBar()->maximum() > 0)
            return true;
    return false;
}

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size) : size(size) {}
    CutTextRecorder engine;
    QPaintEngine* paintEngine() const override { return const_cast<CutTextRecorder*>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmDepth:
            return 32;
        case PdmWidthMM:
            return size.width() * 254 / 960;
        case PdmHeightMM:
            return size.height() * 254 / 960;
        case PdmNumColors:
            return 0xffffff;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDevicePixelRatio:
            return 1;
        default: // the dots per inch of a plain screen
            return 96;
        }
    }

private:
    QSize size;
};

} // namespace

QStringList WindowTexts::paintedCutOff(QWidget* window)
{
    window->show();
    QTest::qWait(0);
    // Widget by widget, so that a finding names the one that drew it.
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        // A progress bar draws its figure twice, clipped to the filled part and to the rest.
        if (!widget->isVisible() || widget->size().isEmpty() || widget->inherits("QProgressBar"))
            continue;
        RecordingDevice device(widget->size());
        device.engine.scrollsSideways = scrollsSideways(widget);
        widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        for (const QString& cut : std::as_const(device.engine.found))
            found << pathOf(widget, window) + QStringLiteral(": ") + cut;
    }
    found.removeDuplicates();
    return found;
}

QStringList WindowTexts::painted(QWidget* widget)
{
    RecordingDevice device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.engine.drawn;
}

QMap<QString, QString> WindowTexts::collect(QWidget* window)
{
    QMap<QString, QString> texts;
    gather(window, texts);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            gather(window, texts);
        }
        stack->setCurrentIndex(shown);
    }
    return texts;
}

QStringList WindowTexts::cutOff(QWidget* window)
{
    window->show();
    QTest::qWait(0);
    QStringList found = measure(window);
    // Every page of every stack (the tabs of a window among them) in turn.
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        if (!stack->isVisible())
            continue;
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            if (page == shown)
                continue;
            stack->setCurrentIndex(page);
            QTest::qWait(0);
            found << measure(window);
        }
        stack->setCurrentIndex(shown);
    }
    found.removeDuplicates();
    return found;
}

QStringList WindowTexts::measure(QWidget* window)
{
    QStringList found;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        // One line of plain text is measured as drawn; wrapped or rich text by the label's own
        // answer.
        const bool plainLine = !label->wordWrap() && !Qt::mightBeRichText(label->text()) &&
                               !label->text().contains(QLatin1Char('\n'));
        const QSize needed =
            plainLine           ? QSize(label->fontMetrics().horizontalAdvance(label->text()),
                                        label->sizeHint().height())
            : label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                : label->sizeHint();
        const QRect room = plainLine ? label->contentsRect() : label->rect();
        if (needed.width() > room.width() || needed.height() > room.height())
            found << QStringLiteral("%1: %2 (needs %3x%4, has %5x%6)")
                         .arg(label->objectName(), label->text())
                         .arg(needed.width())
                         .arg(needed.height())
                         .arg(room.width())
                         .arg(room.height());
    }
    // A button's text is drawn centred beside its icon, inside a frame of a pixel or two.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const int needed =
            button->fontMetrics().horizontalAdvance(drawn(button->text())) + icon + 4;
        if (needed > button->width())
            found << QStringLiteral("%1: %2 (needs %3, has %4)")
                         .arg(button->objectName(), button->text())
                         .arg(needed)
                         .arg(button->width());
    }
    // A check box or radio button draws its text beside the indicator; its size hint is the room
    // both need.
    for (QAbstractButton* box : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(box) || !box->isVisible() || box->text().isEmpty() ||
            box->inherits("QToolButton"))
            continue;
        if (box->sizeHint().width() > box->width())
            found << QStringLiteral("%1: %2 (needs %3, has %4)")
                         .arg(box->objectName(), box->text())
                         .arg(box->sizeHint().width())
                         .arg(box->width());
    }
    found << paintedCutOff(window);
    return found;
}
