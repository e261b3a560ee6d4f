#pragma once

#include <QString>

#include <functional>

class QObject;

// Shows a local file in the desktop's file manager with the file selected, through the
// freedesktop FileManager1 interface on the session bus. Where no file manager answers, the
// folder that holds the file is opened instead. Nothing of the path reaches a shell.
class DesktopFileManager
{
public:
    // done(shown) runs once, unless context goes first: false when neither way worked.
    static void showItem(const QString& path, QObject* context,
                         std::function<void(bool shown)> done = {});

    // Opens the folder that holds the file; false when the desktop would not.
    static bool openContainingFolder(const QString& path);

    static constexpr int timeoutMs = 10000;
};
