#pragma once

#include <QList>
#include <QString>

// The saved cloud accounts as the add-source menu lists them: the names of the token files in
// the "account" folder, "<account>_<type>", and the provider names and icons by cloud type.
class CloudAccountFiles
{
public:
    struct Entry
    {
        QString account;
        int type = 0;

        bool operator==(const Entry&) const = default;
    };

    static constexpr int maxListed = 5;

    // "Google Drive" (1), "Dropbox" (2), "Google Photos" (5), "OneDrive" (7); "" otherwise.
    static QString providerName(int type);
    // The picture of the type, "" for a type without one.
    static QString iconOf(int type);
    // True for the text of a provider's own menu entry, which asks for a new sign-in.
    static bool isProviderName(const QString& text);
    // Whether two account names name one account: services answer with the spelling the user
    // typed last, so the case does not count.
    static bool sameAccount(const QString& a, const QString& b);

    // The accounts of file names given newest first: "<account with @>_<decimal type>" with a
    // type that has an icon; at most maxListed.
    static QList<Entry> parse(const QStringList& fileNames);
    // The token file names of the folder, newest first.
    static QStringList fileNames(const QString& accountFolder);
};
