/*
 * The process-wide message box. A single KXSharedWindow holder hands the box out, and
 * ShowMessageBoxWin refills and shows it. Answer closes the box, drops the holder's reference and
 * only then calls the stored callback with the button's index. Fill sets the box to its designed
 * size and grows it by whatever extra height the wrapped labels need.
 */
#include "KXMessageBoxWinCtr.h"
#include "KXSharedWindow.h"
#include "KXStellixTranslations.h"
#include "ui_KXMessageBoxWinCtr.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>

#include <algorithm>

namespace {
Kolvex::KXSharedWindow<KXMessageBoxWinCtr>& holder()
{
    // The one holder for the process; ShowMessageBoxWin gets the box through it, and Answer
    // releases it there.
    static Kolvex::KXSharedWindow<KXMessageBoxWinCtr> instance;
    return instance;
}

// A title bar with no window buttons, so the box is answered through its own buttons.
const Qt::WindowFlags frameWithoutButtons = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
} // namespace

KXMessageBoxWinCtr::KXMessageBoxWinCtr(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::KXMessageBoxWinCtrClass>())
{
    Kolvex::KXStellixTranslations::Load();
    m_ui->setupUi(this);
    // windowIcon needs a QApplication; under a plain QCoreApplication the icon label stays as
    // designed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_ui->labelIcon->setPixmap(QApplication::windowIcon().pixmap(100, 100));
    setWindowFlags(frameWithoutButtons);
}

KXMessageBoxWinCtr::~KXMessageBoxWinCtr() = default;

void KXMessageBoxWinCtr::Fill(const std::string& title, const std::string& heading,
                              const std::string& text, std::function<void(int)> callback,
                              const std::string& button1, const std::string& button2)
{
    setWindowTitle(QString::fromStdString(title));
    m_ui->labelTitle->setText(QString::fromStdString(heading));
    m_ui->labelTitle->setVisible(!heading.empty());
    m_ui->labelContent->setText(QString::fromStdString(text));
    // An empty first label falls back to the translated "OK", so the first button never shows
    // blank.
    m_ui->btn1->setText(button1.empty() ? QCoreApplication::translate("QObject", "OK")
                                        : QString::fromStdString(button1));
    m_ui->btn2->setText(QString::fromStdString(button2));
    m_ui->btn2->setVisible(!button2.empty());
    m_callback = std::move(callback);

    // The box keeps its designed width and grows downwards when a heading or text in the
    // language shown needs more lines than the design gave it.
    const QSize designed = heading.empty() ? QSize(450, 110) : QSize(470, 135);
    // The size is fixed first, then the layout is activated, so the labels have their real widths
    // before their heights are measured.
    setFixedSize(designed);
    layout()->activate();
    int missing = 0;
    for (const QLabel* label : {m_ui->labelTitle, m_ui->labelContent})
        if (label->isVisibleTo(this))
            missing += std::max(0, label->heightForWidth(label->width()) - label->height());
    if (missing > 0)
        setFixedHeight(designed.height() + missing);
}

void KXMessageBoxWinCtr::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}

void KXMessageBoxWinCtr::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void KXMessageBoxWinCtr::on_btn1_clicked()
{
    Answer(0);
}

void KXMessageBoxWinCtr::on_btn2_clicked()
{
    Answer(1);
}

void KXMessageBoxWinCtr::Answer(int button)
{
    close();
    // The instance goes before the callback runs, so a box the callback shows is a new one
    // and stays; this window lives on until the event loop deletes it.
    std::function<void(int)> callback = std::move(m_callback);
    // Cleared explicitly, because a moved-from std::function has an unspecified state.
    m_callback = nullptr;
    holder().Release(this);
    if (callback)
        callback(button);
}

void ShowMessageBoxWin(std::string title, std::string heading, std::string text,
                       std::function<void(int)> callback, const std::string& button1,
                       const std::string& button2)
{
    std::shared_ptr<KXMessageBoxWinCtr> box = holder().GetOrMake();
    // Refilling replaces m_callback, so the earlier callback of an unanswered box is never called.
    box->Fill(title, heading, text, std::move(callback), button1, button2);
    box->show();
}

std::shared_ptr<KXMessageBoxWinCtr> SharedMessageBoxWin()
{
    return holder().Get();
}
