#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include <memory>

namespace Kolvex {

// The one process-wide instance of one of the library's windows.
//
// A window often drops the last handle to itself from one of its own slots, so it is destroyed
// through deleteLater, never inside the call. The instance is also let go when the application
// is about to quit, while Qt can still tear a widget down; a window still held after the
// application object is gone is left alone rather than destroyed without it.
template <class Window> class KXSharedWindow
{
public:
    std::shared_ptr<Window> Get() const { return m_window; }

    std::shared_ptr<Window> GetOrMake()
    {
        if (!m_window) {
            m_window = std::shared_ptr<Window>(new Window(nullptr), &KXSharedWindow::Destroy);
            // A window of the update flow never keeps the program running once the program's
            // own windows are closed: the quit then lets it go with everything it waits for.
            m_window->setAttribute(Qt::WA_QuitOnClose, false);
            WatchQuit();
        }
        return m_window;
    }

    // Lets go of the instance only if it is still this window.
    void Release(const Window* window)
    {
        if (m_window.get() == window)
            m_window.reset();
    }

    void Reset() { m_window.reset(); }

private:
    static void Destroy(Window* window)
    {
        if (QCoreApplication::instance())
            window->deleteLater();
    }

    void WatchQuit()
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || m_watching)
            return;
        m_watching = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { m_window.reset(); });
    }

    std::shared_ptr<Window> m_window;
    bool m_watching = false;
};

} // namespace Kolvex
