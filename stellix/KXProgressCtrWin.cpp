/*
 * Shows update progress in a Qt dialog of which the process keeps one, held by a function-local
 * KXSharedWindow. SharedProgressCtr gets or makes that window and hands out its KXProgressCtr
 * part, sharing ownership of the whole window. Show marks the window as shown. A later close of a
 * shown window, or a click on the cancel button, asks the holder to release it. The constructor
 * registers a localization observer keyed by this window, and the destructor removes it.
 */
#include "KXProgressCtrWin.h"
#include "IKXLocalizationMgr.h"
#include "KXSharedWindow.h"
#include "KXStellixTranslations.h"
#include "ui_KXProgressCtrWin.h"

#include <QApplication>
#include <QCloseEvent>

using namespace Kolvex;

namespace {
KXSharedWindow<KXProgressCtrWin>& holder()
{
    static KXSharedWindow<KXProgressCtrWin> instance;
    return instance;
}
} // namespace

KXProgressCtrWin::KXProgressCtrWin(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::KXProgressCtrWinClass>())
{
    Kolvex::KXStellixTranslations::Load();
    m_ui->setupUi(this);
    m_ui->iconLabel->setPixmap(QApplication::windowIcon().pixmap(100, 100));
    // Retranslates the cancel button whenever the language changes; the window pointer is the key
    // the destructor passes to RemoveObserver.
    IKXLocalizationMgr::SharedLocalizationMgr()->AddObserver(
        [this](KXLanguageCode, void*) {
            m_ui->cancelBtn->setText(QCoreApplication::translate("QObject", "Cancel"));
        },
        this);
    // Keeps only a title bar: with CustomizeWindowHint and no close-button hint, the dialog has no
    // close button of its own.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

KXProgressCtrWin::~KXProgressCtrWin()
{
    IKXLocalizationMgr::SharedLocalizationMgr()->RemoveObserver(this);
}

void KXProgressCtrWin::Show()
{
    m_shown = true;
    // Each Show starts the bar at 0, so a new phase does not begin at the last value of an earlier
    // one.
    m_ui->progressBar->setValue(0);
    show();
    m_ui->cancelBtn->setText(QCoreApplication::translate("QObject", "Cancel"));
}

void KXProgressCtrWin::Close()
{
    close();
}

void KXProgressCtrWin::SetTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void KXProgressCtrWin::SetText(const std::string& text)
{
    m_ui->title->setText(QString::fromStdString(text));
}

void KXProgressCtrWin::SetCancelHidden(bool hidden)
{
    m_ui->cancelBtn->setHidden(hidden);
}

void KXProgressCtrWin::Reserved5(bool) {}

void KXProgressCtrWin::Reserved6() {}

void KXProgressCtrWin::SetDeterminate(bool determinate)
{
    // A range of 0 to 0 turns a QProgressBar into a busy indicator, so its value and text no
    // longer apply.
    if (determinate) {
        m_ui->progressBar->setTextVisible(true);
        m_ui->progressBar->setRange(0, 100);
    } else {
        m_ui->progressBar->setTextVisible(false);
        m_ui->progressBar->setRange(0, 0);
        Reserved5(true);
    }
}

bool KXProgressCtrWin::IsCancelHidden()
{
    return m_ui->cancelBtn->isHidden();
}

void KXProgressCtrWin::SetValue(int value)
{
    m_ui->progressBar->setValue(value);
}

void KXProgressCtrWin::SetCancelCallback(std::function<void()> callback)
{
    m_cancelCallback = std::move(callback);
}

bool KXProgressCtrWin::IsVisible()
{
    return isVisible();
}

std::shared_ptr<KXProgressCtrWin> KXProgressCtrWin::Shared()
{
    return holder().Get();
}

void KXProgressCtrWin::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Only a window that was shown is released; closing one that never was shown keeps it held.
    if (m_shown)
        holder().Release(this);
}

void KXProgressCtrWin::on_cancelBtn_clicked()
{
    // Cleared first so that the closeEvent raised by Close does not release the window; the
    // release comes after the callback has run.
    m_shown = false;
    Close();
    // Held here so the callback may drop every other handle.
    std::shared_ptr<KXProgressCtrWin> self = holder().Get();
    // A copy, so the callback may call SetCancelCallback and replace m_cancelCallback while it is
    // still running.
    std::function<void()> callback = m_cancelCallback;
    if (callback)
        callback();
    holder().Release(this);
}

std::shared_ptr<KXProgressCtr> SharedProgressCtr()
{
    std::shared_ptr<KXProgressCtrWin> window = holder().GetOrMake();
    // Aliasing constructor: the result shares ownership of the window but points at its
    // KXProgressCtr base, which the static_cast adjusts to under multiple inheritance.
    return std::shared_ptr<KXProgressCtr>(window, static_cast<KXProgressCtr*>(window.get()));
}
