/*
 * Implements the update-information dialog, held as one process-wide instance by a KXSharedWindow.
 * Show stores the build and the callback, rebuilds the texts through KXUpdateInfoTexts and loads
 * the release notes through KXReleaseNotes. Each button passes its answer to the callback and then
 * closes the window. Closing drops the holder's handle, and deletion is deferred through
 * deleteLater once the last handle is gone. The texts are rebuilt on every show and on every
 * language change that the localization manager reports.
 */
#include "KXUpdateInfoWndCtrWin.h"
#include "IKXBuildVersion.h"
#include "IKXLocalizationMgr.h"
#include "IKXProductMeta.h"
#include "IKXUpdatesService.h"
#include "KXReleaseNotes.h"
#include "KXSharedWindow.h"
#include "KXStellixTranslations.h"
#include "KXUpdateInfoTexts.h"
#include "ui_KXUpdateInfoWndCtrWin.h"

#include <QApplication>
#include <QCloseEvent>

using namespace Kolvex;

namespace {
// A function-local static, so the holder is built on first use and shared by Shared and
// SharedOrMake.
KXSharedWindow<KXUpdateInfoWndCtrWin>& holder()
{
    static KXSharedWindow<KXUpdateInfoWndCtrWin> instance;
    return instance;
}

const char* const buttonStyle = "QPushButton{padding:4px 8px;}";
} // namespace

KXUpdateInfoWndCtrWin::KXUpdateInfoWndCtrWin(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::KXUpdateInfoWndCtrWinClass>())
{
    // Translations must be installed before setupUi and FillTexts read any translated string.
    Kolvex::KXStellixTranslations::Load();
    m_ui->setupUi(this);
    // The version text comes from the update server: shown as it is, never as markup that
    // could restyle the window or pass off a link.
    m_ui->labelTitle->setTextFormat(Qt::PlainText);
    m_ui->labelTitle2->setTextFormat(Qt::PlainText);
    m_ui->iconLabel->setPixmap(QApplication::windowIcon().pixmap(100, 100));
    m_ui->pushButtonInstall->setStyleSheet(buttonStyle);
    m_ui->pushButtonCancel->setStyleSheet(buttonStyle);
    m_ui->pushButtonSkip->setStyleSheet(buttonStyle);
    FillTexts();
    // The observer is registered under this window's pointer, and the destructor removes it under
    // the same key, so the captured this never outlives the window.
    IKXLocalizationMgr::SharedLocalizationMgr()->AddObserver(
        [this](KXLanguageCode, void*) { FillTexts(); }, this);
}

KXUpdateInfoWndCtrWin::~KXUpdateInfoWndCtrWin()
{
    IKXLocalizationMgr::SharedLocalizationMgr()->RemoveObserver(this);
}

void KXUpdateInfoWndCtrWin::Show(std::shared_ptr<const IKXBuildVersion> build,
                                 std::function<void(KXInfoWindowCompleteCode)> callback)
{
    m_build = std::move(build);
    m_callback = std::move(callback);
    // A window already on screen gets no show event; its texts must still name this build.
    FillTexts();
    show();
    // A null build fills the notes from an empty string.
    KXReleaseNotes::Fill(*m_ui->textEditContent->document(),
                         m_build ? m_build->GetUpdateContent() : std::string());
    // Moving the cursor to the start shows the top of the notes, even in a window that was reused
    // with earlier notes.
    m_ui->textEditContent->moveCursor(QTextCursor::Start);
}

std::shared_ptr<KXUpdateInfoWndCtrWin> KXUpdateInfoWndCtrWin::Shared()
{
    return holder().Get();
}

std::shared_ptr<KXUpdateInfoWndCtrWin> KXUpdateInfoWndCtrWin::SharedOrMake()
{
    return holder().GetOrMake();
}

void KXUpdateInfoWndCtrWin::FillTexts()
{
    QString name = QStringLiteral("App");
    QString current = QStringLiteral("1.0.0");
    QString offered = QStringLiteral("2.0.0");
    // The placeholder name and versions stay when the service holds no product record or the
    // window has no build yet.
    if (std::shared_ptr<IKXProductMeta> meta = IKXUpdatesService::Shared()->GetProductMeta()) {
        name = QString::fromStdString(meta->GetDisplayName());
        current = QString::fromStdString(meta->GetVersion());
    }
    if (m_build)
        offered = QString::fromStdString(m_build->GetVersion());
    // In Japanese the heading uses the shorter form that KXUpdateInfoTexts::Make builds.
    const bool japanese =
        IKXLocalizationMgr::SharedLocalizationMgr()->GetLanguageCode() == KXLanguageCodeJapanese;
    const KXUpdateInfoTexts texts = KXUpdateInfoTexts::Make(name, current, offered, japanese);
    setWindowTitle(texts.windowTitle);
    m_ui->labelTitle->setText(texts.heading);
    m_ui->labelTitle2->setText(texts.comparison);
    m_ui->labelNotes->setText(texts.notesLabel);
    m_ui->pushButtonSkip->setText(texts.skip);
    m_ui->pushButtonCancel->setText(texts.remind);
    m_ui->pushButtonInstall->setText(texts.install);
}

// This also runs through close() after every answer. A close from the title bar reaches only this
// method, so the callback is not called then. Release drops the handle only if the holder still
// holds this window.
void KXUpdateInfoWndCtrWin::closeEvent(QCloseEvent* event)
{
    event->accept();
    holder().Release(this);
}

void KXUpdateInfoWndCtrWin::showEvent(QShowEvent* event)
{
    // The texts are rebuilt here so that they follow a language or product record that changed
    // while the window was hidden.
    FillTexts();
    QDialog::showEvent(event);
}

void KXUpdateInfoWndCtrWin::on_pushButtonSkip_clicked()
{
    Answer(KXInfoWindowCompleteCodeSkip);
}

// The Cancel button answers Remind; it has no code of its own.
void KXUpdateInfoWndCtrWin::on_pushButtonCancel_clicked()
{
    Answer(KXInfoWindowCompleteCodeRemind);
}

void KXUpdateInfoWndCtrWin::on_pushButtonInstall_clicked()
{
    Answer(KXInfoWindowCompleteCodeInstall);
}

// The callback runs first, while the window is still held, and close() then hands the window back
// to the holder.
void KXUpdateInfoWndCtrWin::Answer(KXInfoWindowCompleteCode code)
{
    // A copy: the callback may show this window again with a new callback.
    const std::function<void(KXInfoWindowCompleteCode)> callback = m_callback;
    if (callback)
        callback(code);
    close();
}
