#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

// Runs a fixed command (split at blanks, no shell) and returns its output on one line.
QString runCommand(const QString& commandLine);

// Cuts (never rounds) to two decimals.
double truncate2(double value);

// File category id of a suffix (case-insensitive); 7 when no list has it.
int categoryOfSuffix(const QString& suffix);
bool isImageFile(const QString& path);

// Appends an existing folder and each of its parents up to the root (the root twice when given).
void folderAndParents(const QString& path, QStringList& list);

// Loads appTranslator and qtTranslator for a "Language" value and sets the picture names.
void loadTranslations(int language);

// Inserts the language folder of the "Language" setting after the host part of the address.
QString localizedUrl(const QString& url);

// A folder named folderName at the root of another fixed drive; false when there is none.
// Linux has one file-system tree and no other fixed drive, so this answers false.
bool fallbackFolderOnOtherDrive(QString& path, const QString& folderName);
// The same over a given list of drive roots: the first root other than the one holding path
// where root + folderName exists or can be made. path must be absolute.
bool fallbackFolderOnOtherDrive(QString& path, const QString& folderName,
                                const QStringList& fixedRoots);

// Sizes and dates as the chosen language writes them (loadTranslations sets it).
QString formatSize(qint64 bytes);
QString formatDateTime(const QDateTime& when);
QString formatCount(int count);

QString md5HexUpper(const QString& text);

// Text from outside (a file name, a server's answer) as a box or message shows it: control
// characters (C0, DEL, C1), the line and paragraph separators and the controls that turn the
// direction of text are shown escaped (\n, \x1b, \u202e), so that a name can neither forge a
// line of the box nor turn what follows it around. Anything else, in any script, is left as it is.
QString escapeControls(const QString& text);

// "<path>_simlar_<n>" -> "<path>"; anything else unchanged.
QString stripSimilarSuffix(const QString& entry);
void stripSimilarSuffixes(QStringList& entries);

// True when path is folder itself or lies below it, by whole path components ("/a/bc" is not
// inside "/a/b"). Both are clean absolute paths; folder may end with "/".
bool pathIsSameOrInside(const QString& path, const QString& folder);

// The path with its folder resolved (links, "..") and its name as it is: the entry that
// removing `path` would remove. Empty when its folder does not exist.
QString withResolvedParent(const QString& path);

// pathIsSameOrInside judged where the entry really lies: a link along the way cannot take an
// entry outside `folder` into it. False when either no longer exists.
bool entryIsSameOrInside(const QString& path, const QString& folder);

// Total size and number of the plain, non-hidden files directly inside the folder.
void folderFileStats(const QString& folder, qint64& totalSize, int& count);
