// Time from handing release notes to the update window until they are laid out and painted, for
// notes a hostile or broken update server could send. Target: each under one second.
#include "FakeBuildVersion.h"
#include "KXReleaseNotes.h"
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

// Notes of the largest size still read as markup, made of one piece over and over.
std::string filled(const std::string& piece, const std::string& start = "<p>")
{
    std::string notes = start;
    while (notes.size() + piece.size() <= std::size_t(KXReleaseNotes::maxRichBytes))
        notes += piece;
    return notes;
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

bool measure(const char* name, const std::string& notes)
{
    KXUpdateInfoWndCtrWin window;
    QTextEdit* edit = window.findChild<QTextEdit*>("textEditContent");
    QElapsedTimer timer;
    timer.start();
    window.Show(FakeBuildVersion::Make("9.9.9", notes), {});
    (void)edit->document()->size();
    (void)window.grab();
    QCoreApplication::processEvents();
    const qint64 ms = timer.elapsed();
    window.close();
    const bool met = ms < targetMs;
    std::printf("%-40s %7zu bytes %7lld ms  %s\n", name, notes.size(), static_cast<long long>(ms),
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
    met &= measure("a table padded past any bound",
                   "<table cellpadding=100000000><tr><td>x</td></tr></table>");
    met &= measure("a table of 10000 columns", "<table><tr><td colspan=10000>x</td></tr></table>");
    met &= measure("a line height past any bound",
                   "<p style=\"line-height:100000000%\">x</p><p>y</p>");
    met &= measure("900 rows of 10000 columns",
                   "<table>" + repeated("<tr><td colspan=10000>x</td></tr>", 900));
    // The worst the subset allows: the size bound filled with its most costly pieces.
    met &= measure("size bound of nested tables", filled(nested(20)));
    met &= measure("size bound of list items", filled("<li>x", "<ul>"));
    met &= measure("size bound of lists nested", filled("<ul><li>x"));
    met &= measure("size bound of line breaks", filled("<br>"));
    met &= measure("size bound of headings", filled("<h1>x</h1>"));
    met &= measure("size bound of links", filled("<a href=\"https://a.example/\">x</a> "));
    met &= measure("size bound of bold and italic", filled("<b><i>x "));
    met &= measure("size bound of one word", filled("a"));
    met &= measure("size bound of words", filled("ab "));
    // A word breaks only between characters as seen: one that never ends is one character.
    met &= measure("size bound of flags", filled("\U0001F1E9\U0001F1EA"));
    met &= measure("size bound of one letter's accents", filled("\u0301", "<p>e"));
    met &= measure("plain notes of 8 MB, one line", std::string(8 << 20, 'a'));
    // Plain notes at their bound in characters, as one word of characters as seen: one letter
    // under every accent, and Hangul written as its jamo (three code points a syllable).
    met &= measure("plain notes of one letter's accents",
                   "e" + repeated("\u0301", int(KXReleaseNotes::maxPlainBytes) - 1));
    met &= measure("plain notes of Hangul jamo",
                   repeated("\u1100\u1161\u11A8", int(KXReleaseNotes::maxPlainBytes) / 3));
    met &= measure("plain notes of flags",
                   repeated("\U0001F1E9\U0001F1EA", int(KXReleaseNotes::maxPlainBytes) / 4));
    return met ? 0 : 1;
}
