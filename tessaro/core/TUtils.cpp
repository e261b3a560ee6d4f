/*
 * Holds helpers shared across the program: running a command, two-decimal truncation, suffix
 * categories, folder walks, translation loading, localized addresses, fallback folders,
 * locale-aware formatting, escaping outside text and path containment checks. Most functions stand
 * alone. formatSize, formatDateTime and formatCount read the default QLocale that loadTranslations
 * sets, isImageFile goes through the suffix table, and entryIsSameOrInside builds on
 * withResolvedParent and pathIsSameOrInside. The suffix table and the similar-entry pattern are
 * built once, on first use.
 */
#include "TUtils.h"

#include "AppGlobals.h"
#include "LanguageTable.h"
#include "TConstants.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Lower-case suffix -> category, looked up in the order image, document, audio, video so that
// a suffix in two lists ("ra") always answers the same.
const QHash<QString, int>& suffixCategories()
{
    // Built once on first call. The contains check keeps the first category to claim a suffix, so
    // the loop order decides any overlap.
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (int id : {CategoryImage, CategoryDocument, CategoryAudio, CategoryVideo})
            for (const QString& suffix : fileCategoryMap.value(id))
                if (!t.contains(suffix))
                    t.insert(suffix, id);
        return t;
    }();
    return table;
}

const QRegularExpression& similarEntryPattern()
{
    // Anchored at the very end: "$" alone would also match before a final line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("(.*)%1_\\d+").arg(QRegularExpression::escape(similarMarker))),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

} // namespace

QString runCommand(const QString& commandLine)
{
    // The line is split at single spaces with no quoting, so an argument that contains a blank
    // arrives as several arguments.
    QStringList parts = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString program = parts.takeFirst();
    QProcess process;
    process.start(program, parts, QIODevice::ReadWrite);
    // Waits at most 30 seconds, then reads whatever standard output has collected by then.
    process.waitForFinished(30000);
    QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    output.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return output.simplified();
}

double truncate2(double value)
{
    // Twelve fixed decimals are printed and the first two after the dot are kept, so 1.149 gives
    // "1.149000000000", then whole 1 and decimals 14, which makes 1.14; -2.567 becomes -2.56.
    const QString text = QString::number(std::fabs(value), 'f', 12);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const qint64 whole = text.left(dot).toLongLong();
    const int decimals = text.mid(dot + 1, 2).toInt();
    // One division of the whole hundredths gives the double nearest to the two-decimal value;
    // adding decimals / 100.0 would print as 1.1400000000000001.
    const double result = double(whole * 100 + decimals) / 100.0;
    return value < 0 ? -result : result;
}

int categoryOfSuffix(const QString& suffix)
{
    return suffixCategories().value(suffix.toLower(), CategoryOther);
}

bool isImageFile(const QString& path)
{
    // Images come first in the table, so a suffix in two lists still answers image here.
    return categoryOfSuffix(QFileInfo(path).suffix()) == CategoryImage;
}

void folderAndParents(const QString& path, QStringList& list)
{
    QString current = path;
    // For an existing "/a/b" this appends "/a/b", then "/a", then "/" and stops. Given "/" itself,
    // cdUp fails and "/" is appended twice. A missing path appends nothing.
    while (QFileInfo(current).isDir()) {
        list.append(current);
        QDir parent(current);
        if (!parent.cdUp())
            parent = QDir(current); // the root is its own parent
        if (parent.isRoot()) {
            list.append(parent.path());
            return;
        }
        current = parent.path();
    }
}

void loadTranslations(int language)
{
    const LanguageTable::Entry entry = LanguageTable::forLanguage(language);
    const QString folder = QStringLiteral(":/translations/language/");
    (void)appTranslator.load(folder + entry.programFile);
    (void)qtTranslator.load(folder + entry.qtFile);
    QLocale::setDefault(LanguageTable::locale(language));
    // The picture names differ per language only by the table's suffix.
    noSelectionLiteBgImage = QStringLiteral("noSelection_LiteBG%1.png").arg(entry.pictureSuffix);
    noSelectionBgImage = QStringLiteral("noSelection_bg%1.png").arg(entry.pictureSuffix);
    noDuplicatesBgImage = QStringLiteral("noduplicatesfound_bg%1.png").arg(entry.pictureSuffix);
}

QString localizedUrl(const QString& url)
{
    // A missing "Language" setting counts as 1.
    const QString folder =
        LanguageTable::forLanguage(makeUserSettings()->value(QStringLiteral("Language"), 1).toInt())
            .urlFolder;
    if (folder.isEmpty())
        return url;
    // After the "/" that ends the host part: scheme "://" host "/".
    const qsizetype hostStart = url.indexOf(QStringLiteral("://"));
    const qsizetype pathStart = url.indexOf(QLatin1Char('/'), hostStart < 0 ? 0 : hostStart + 3);
    if (pathStart < 0)
        return url + QLatin1Char('/') + folder;
    QString result = url;
    result.insert(pathStart + 1, folder);
    return result;
}

bool fallbackFolderOnOtherDrive(QString& path, const QString& folderName)
{
    // Linux has one file-system tree and no fixed drive letters to fall back to; making
    // folders at "/" would be wrong, so there is never another drive.
    return fallbackFolderOnOtherDrive(path, folderName, {});
}

bool fallbackFolderOnOtherDrive(QString& path, const QString& folderName,
                                const QStringList& fixedRoots)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    QString root = QDir::cleanPath(path);
    // Climbs until QFileInfo::path() stops changing, so "/home/u/x" goes through "/home/u" and
    // "/home" to "/".
    for (QString up = QFileInfo(root).path(); up != root; up = QFileInfo(root).path())
        root = up;
    for (const QString& drive : fixedRoots) {
        if (QDir::cleanPath(drive) == root)
            continue;
        const QString candidate = QDir::cleanPath(drive + QLatin1Char('/') + folderName);
        // A root is accepted only if the folder is there after the attempt; a root that fails to
        // make it is skipped for the next one.
        if (QFileInfo(candidate).isDir() ||
            (QDir().mkpath(candidate) && QFileInfo(candidate).isDir())) {
            path = candidate;
            return true;
        }
    }
    return false;
}

QString formatSize(qint64 bytes)
{
    // In the chosen language's way ("4,42 MB", "4,42 Mo"); a size is no grouped figure.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto scaled = [bytes, &locale](int shift, const char* unit) {
        // ldexp divides by 2 to the power of shift. For example, 4,634,000 bytes over 2^20 is
        // about 4.419, which truncate2 cuts to 4.41 MB.
        const float value = float(bytes) * std::ldexp(1.0f, -shift);
        // unit points at a string marked with QT_TRANSLATE_NOOP, so the translation lookup happens
        // here under the same context.
        return QCoreApplication::translate("TUtils", unit)
            .arg(locale.toString(truncate2(value), 'g', QLocale::FloatingPointShortest));
    };
    // The limits are inclusive, so 1024 bytes still reads "1024 B" and 1025 bytes goes to KB.
    if (bytes <= 1024)
        return QCoreApplication::translate("TUtils", "%1 B").arg(locale.toString(bytes));
    if (bytes <= 1048576)
        return scaled(10, QT_TRANSLATE_NOOP("TUtils", "%1 KB"));
    if (bytes <= 1073741824)
        return scaled(20, QT_TRANSLATE_NOOP("TUtils", "%1 MB"));
    return scaled(30, QT_TRANSLATE_NOOP("TUtils", "%1 GB"));
}

QString formatDateTime(const QDateTime& when)
{
    return when.isValid() ? QLocale().toString(when.toLocalTime(), QLocale::ShortFormat)
                          : QString();
}

QString formatCount(int count)
{
    // With the language's decimal sign: "1.5K" reads as fifteen hundred thousand in German.
    const QLocale locale;
    if (count < 1000)
        return locale.toString(count);
    // 1500 gives "1.5K" and 99999 rounds to "100.0K". From 100000 on the count is given in M, so
    // 420000 reads "0.4M".
    if (count < 100000)
        return locale.toString(count / 1000.0, 'f', 1) + QLatin1Char('K');
    return locale.toString(count / 1000000.0, 'f', 1) + QLatin1Char('M');
}

QString md5HexUpper(const QString& text)
{
    // Hashes the UTF-8 bytes and gives 32 upper-case hex digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

namespace {

bool isEscaped(char16_t c)
{
    // C0 controls, DEL and C1, U+061C, U+200E and U+200F, U+2028 to U+202E and U+2066 to U+2069.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString escapeControls(const QString& text)
{
    // With nothing to escape, the same string comes back without copying character by character.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isEscaped(c.unicode()); }))
        return text;
    QString shown;
    shown.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (!isEscaped(code))
            shown += c;
        else if (code == u'\n')
            shown += QLatin1String("\\n");
        else if (code == u'\r')
            shown += QLatin1String("\\r");
        else if (code == u'\t')
            shown += QLatin1String("\\t");
        else if (code < 0x100)
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

QString stripSimilarSuffix(const QString& entry)
{
    const QRegularExpressionMatch match = similarEntryPattern().match(entry);
    // The greedy capture takes all but the last marker and its digits, so only one suffix is
    // removed per call.
    return match.hasMatch() ? match.captured(1) : entry;
}

void stripSimilarSuffixes(QStringList& entries)
{
    for (QString& entry : entries)
        entry = stripSimilarSuffix(entry);
}

bool pathIsSameOrInside(const QString& path, const QString& folder)
{
    if (!path.startsWith(folder))
        return false;
    // The character after the prefix must be a separator: "/a/bc" against "/a/b" fails at 'c'. A
    // folder of "/" ends with the separator, so any absolute path counts as inside it.
    return path.size() == folder.size() || folder.endsWith(QLatin1Char('/')) ||
           path.at(folder.size()) == QLatin1Char('/');
}

QString withResolvedParent(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath is empty when the parent does not exist; a path ending in "/" has an empty
    // file name. Either case gives an empty result.
    const QString parent = QFileInfo(info.path()).canonicalFilePath();
    if (parent.isEmpty() || info.fileName().isEmpty())
        return {};
    // Under the root the separator is already there, which avoids "//name".
    return parent == QLatin1String("/") ? parent + info.fileName()
                                        : parent + QLatin1Char('/') + info.fileName();
}

bool entryIsSameOrInside(const QString& path, const QString& folder)
{
    // Only the folder and the entry's parent are resolved. An entry that is itself a link is
    // judged by where the link lies, not by where it points.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString entry = withResolvedParent(path);
    return !realFolder.isEmpty() && !entry.isEmpty() && pathIsSameOrInside(entry, realFolder);
}

void folderFileStats(const QString& folder, qint64& totalSize, int& count)
{
    totalSize = 0;
    count = 0;
    // QDir::Files without QDir::Hidden lists neither folders nor hidden files.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& file : files) {
        totalSize += file.size();
        ++count;
    }
}
