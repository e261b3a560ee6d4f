#pragma once

#include <QDateTime>
#include <QString>

// The token of one signed-in account at one provider.
struct CloudTokenInfo
{
    int cloud_id = 0;
    QString access_token;
    QString refresh_token;
    int expiration = 0; // seconds from created_at
    QDateTime created_at;
    QString account;
    QString picture_url;
    QString family_name;
    QString given_name;
    int port = 0;
    QString name;
    int action_code = 0;
    int authorize = 0;
};
