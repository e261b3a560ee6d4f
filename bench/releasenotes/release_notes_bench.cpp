// Time from handing release notes to the update window until they are laid out, for notes a
// hostile or broken update server could send. Target: each under one second.
#include "FakeBuildVersion.h"
#include "KXReleaseNotesBound.h"
#include "KXUpdateInfoWndCtrWin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>

#include <cstdio>

using namespace Kolvex;

namespace {
constexpr qint64 targetMs = 1000;

std::string nested(int depth)
{
    std::string notes;
    for (int i = 0; i < depth; ++i)
        notes += "<table><tr><td>";
    notes += "x";
    for (int i = 0; i < depth; ++i)
        notes += "</td></tr></table>";
    return notes;
}

// Fills the rich-text size bound with tables at the deepest nesting still shown as rich text.
std::string largestRich()
{
    const std::string one = nested(KXReleaseNotesBound::maxTableDepth);
    std::string notes;
    while (notes.size() + one.size() <= std::size_t(KXReleaseNotesBound::maxRichBytes))
        notes += one;
    return notes;
}

bool measure(const char* name, const std::string& notes)
{
    KXUpdateInfoWndCtrWin window;
    QTextEdit* edit = window.findChild<QTextEdit*>("textEditContent");
    QElapsedTimer timer;
    timer.start();
    window.Show(FakeBuildVersion::Make("9.9.9", notes), {});
    (void)edit->document()->size();
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    window.close();
    const bool met = ms < targetMs;
    std::printf("%-34s %7zu bytes %7lld ms  %s\n", name, notes.size(), static_cast<long long>(ms),
                met ? "met" : "MISSED");
    return met;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("release notes shown and laid out (target: under %lld ms each)\n",
                static_cast<long long>(targetMs));
    bool met = true;
    met &= measure("tables nested 8 deep", nested(8));
    met &= measure("tables nested 12 deep", nested(12));
    met &= measure("tables nested 16 deep", nested(16));
    met &= measure("tables nested 20 deep", nested(20));
    met &= measure("size bound of depth-4 tables", largestRich());
    met &= measure("a table padded past the bound",
                   "<table cellpadding=100000000><tr><td>x</td></tr></table>");
    met &= measure("a table of the most cells", "<table><tr><td colspan=10000>x</td></tr></table>");
    met &= measure("plain notes of 8 MB, one line", std::string(8 << 20, 'a'));
    return met ? 0 : 1;
}
