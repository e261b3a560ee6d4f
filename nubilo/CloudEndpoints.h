#pragma once

#include "NubiloExport.h"

#include <QString>
#include <QUrl>

class QSettings;

// Where the cloud services are and how the application is registered with them. Read once at
// start-up from settings; every request of the library is built from the current record.
// Settings file: "cloud.ini" in the data folder, group [Cloud], keys identity, graph,
// dropboxApi, dropboxContent, dropboxWeb, authNoticeUrl (addresses) and msClientId,
// msClientSecret, dropboxAppKey, dropboxAppSecret (registration values).
class NUBILO_EXPORT CloudEndpoints
{
public:
    // First field of the sign-in state.
    static constexpr const char* productId = "72";
    // Already encoded for the sign-in address.
    static constexpr const char* msScopes = "Files.ReadWrite%20offline_access%20User.Read";

    QUrl identity;       // Microsoft identity platform
    QUrl graph;          // Microsoft Graph
    QUrl dropboxApi;     // Dropbox API host
    QUrl dropboxContent; // Dropbox content host (thumbnails)
    QUrl dropboxWeb;     // Dropbox web host (sign-in page)
    QUrl authNoticeUrl;  // the maker's sign-in notice page, redirect of both providers

    // Registration secrets: sent only in the bodies of token requests, never logged.
    QString msClientId;
    QString msClientSecret;
    QString dropboxAppKey;
    QString dropboxAppSecret;

    // True when the values the provider's sign-in and refresh need are all set.
    bool hasRegistration(int cloudType) const;

    static CloudEndpoints defaults();
    // The defaults, overridden by the keys of the settings' "Cloud" group. A base address that
    // is neither https nor http to a loopback address is refused (and logged).
    static CloudEndpoints fromSettings(QSettings& settings);
    // fromSettings over the INI file at path; the defaults when it does not exist.
    static CloudEndpoints fromFile(const QString& path);

    static CloudEndpoints current();
    static void setCurrent(const CloudEndpoints& endpoints);

    // https anywhere, plain http only to a loopback address.
    static bool isTransportAllowed(const QUrl& url);
    static bool sameOrigin(const QUrl& a, const QUrl& b);
    // base with path appended ("v1.0/me/..."); path segments must already be encoded.
    static QUrl at(const QUrl& base, const QString& path);

    QUrl msAuthorizeUrl() const;
    QUrl msTokenUrl() const;
    QUrl dropboxAuthorizeUrl() const;
    QUrl dropboxTokenUrl() const;
    QUrl dropboxFilesApi() const; // ".../2/files"
};
