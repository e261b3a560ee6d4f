/*
 * Defines the shared constants that other files reach through the extern declarations in the
 * header.
 */
#include "TConstants.h"

const QString similarMarker = QStringLiteral("_simlar");

// Every suffix here except "exr" also appears in the image list, so those files still count as
// images but are never decoded for comparison.
const QStringList compareExcludedSuffixes = {
    "pcx", "pic", "raw", "jif", "gif", "svg", "lic", "eps", "sai", "sgi",
    "emf", "ico", "psd", "icns", "cur", "wmf", "xbm", "pict", "exr", "jpc",
};

// Suffixes are stored lower-case, so lookups must lower-case a file's suffix first; the folder and
// other categories have no entry, and QHash::value gives an empty list for them.
const QHash<int, QStringList> fileCategoryMap = {
    {CategoryImage,
     {"png", "jpg",  "jpeg", "bmp", "tga", "jp2", "jpg2000", "tif", "tiff", "webp", "hdr",
      "arw", "bay",  "bur",  "ccr", "crw", "cr2", "cr3",     "dcr", "dng",  "drw",  "erf",
      "fff", "iiq",  "k25",  "kdc", "mef", "mrw", "mos",     "nef", "nrw",  "orf",  "pef",
      "pff", "prw",  "raf",  "ra",  "rwl", "rw2", "sr2",     "srf", "srw",  "x3f",  "heic",
      "heif", "pcx", "pic",  "raw", "jif", "svg", "lic",     "eps", "sai",  "sgi",  "emf",
      "ico", "psd",  "icns", "cur", "wmf", "xbm", "pict",    "gif", "jpc"}},
    {CategoryDocument,
     {"pdf",  "docx", "txt",  "doc",  "potx", "xls",  "chm",  "htm",  "html", "rtf",  "xlsx",
      "pptx", "xml",  "jar",  "key",  "djvu", "dwg",  "epub", "wps",  "odt",  "xps",  "oxps",
      "pages", "pst", "rtf",  "rtfd", "vsd",  "vdx",  "vsdx", "wpd",  "dotx", "dot",  "docm",
      "dotm", "mht",  "xltx", "xlt",  "csv",  "xlsb", "xlsm", "xltm", "xlam", "xla",  "mht",
      "prn",  "dif",  "slk",  "pot",  "ppsx", "pps",  "pptm", "potm", "ppsm", "thmx", "ppam",
      "ppa",  "dat",  "ppt",  "olm",  "dxf",  "dwf"}},
    {CategoryAudio,
     {"amr", "au", "aac", "ac3", "aiff", "ape", "caf", "flac", "m4a", "mka",
      "mp2", "mp3", "ra", "ogg", "wav", "mid", "wma", "midi", "cda", "aif"}},
    {CategoryVideo,
     {"webm", "mxf", "mp4", "flv", "mov", "wmv", "vob", "ts", "tp", "rmvb", "rm", "mts", "mpg",
      "mpeg", "mod", "mkv", "m4v", "m2ts", "divx", "avi", "asf", "amv", "3gp", "rmx", "flash",
      "swf"}},
};

// The stored key text is kept exactly as it is, because the feature reports name the feature by
// this text.
const QString featureKeyAbnormalExit = QStringLiteral("Deleted_Except");
const QString featureKeyIncompleteScan = QStringLiteral("Incomplete_scan");
