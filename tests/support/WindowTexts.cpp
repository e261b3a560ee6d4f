#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

// Object names alone repeat (pages built from one form), so the path holds every parent.
QString pathOf(const QWidget* widget, const QWidget* window)
{
    QStringList parts;
    for (const QObject* at = widget; at && at != window; at = at->parent())
        parts.prepend(at->objectName().isEmpty()
                          ? QString::fromLatin1(at->metaObject()->className())
                          : at->objectName());
    return parts.join(QLatin1Char('/'));
}

QString readable(const QString& text)
{
    QString plain =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    plain.remove(QLatin1Char('&'));
    return plain.simplified();
}

void addActions(QMap<QString, QString>& texts, const QString& where, const QList<QAction*>& actions)
{
    for (int i = 0; i < actions.size(); ++i) {
        if (!actions[i]->isSeparator() && !actions[i]->text().isEmpty())
            texts.insert(where + QStringLiteral("#action%1").arg(i), readable(actions[i]->text()));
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

} // namespace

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
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + icon + 4;
        if (needed > button->width())
            found << QStringLiteral("%1: %2 (needs %3, has %4)")
                         .arg(button->objectName(), button->text())
                         .arg(needed)
                         .arg(button->width());
    }
    return found;
}
