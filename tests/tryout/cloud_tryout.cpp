// Hand-run try-out of the program's cloud screens against the fake cloud services: the main
// window as the program shows it, with OneDrive and Dropbox served from loopback. The sign-in
// page is never opened: its result is posted to the program's receiver as the web service
// would. Not a test and not shipped.
#include "AppGlobals.h"
#include "FakeCloudServer.h"
#include "MainWindow.h"
#include "Nubilo.h"
#include "Startup.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSettings>
#include <QUrlQuery>
#include <QWebSocket>

namespace {

// A picture for a content hash: copies of one file look alike, others differ, and a hash with
// a variant mark is a smaller, re-encoded take with a larger disc of its base picture.
QByteArray picture(const QString& seed)
{
    const bool variant = seed.endsWith(QLatin1String("v"));
    const QString base = variant ? seed.chopped(1) : seed;
    const QByteArray digest = QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Md5);
    QImage image(320, 240, QImage::Format_RGB32);
    const QColor sky = QColor::fromHsv(quint8(digest.at(0)) * 359 / 255, 120, 230);
    image.fill(sky);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(quint8(digest.at(1)) * 359 / 255, 200, 160));
    painter.setPen(Qt::NoPen);
    const int radius = variant ? 56 : 50;
    painter.drawEllipse(QPoint(60 + quint8(digest.at(2)) % 200, 60 + quint8(digest.at(3)) % 120),
                        radius, radius);
    painter.setBrush(QColor(40, 110, 40));
    painter.drawRect(0, 170, 320, 70);
    painter.end();
    if (variant)
        image = image.scaled(288, 216, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", variant ? 70 : 85);
    return bytes;
}

struct Library
{
    QHash<QString, QJsonArray> oneDrive; // folder id -> items
    QHash<QString, QString> hashOf;      // file id or path -> content hash
};

// Folders of pictures and documents in which a third of the files have copies and some pictures
// have a similar, not identical, take of another.
void fill(Library& library, FakeCloudServer& server)
{
    QJsonArray rootOne{FakeCloudServer::oneDriveFolder("F-holiday", "Holiday"),
                       FakeCloudServer::oneDriveFolder("F-family", "Family"),
                       FakeCloudServer::oneDriveFolder("F-work", "Work")};
    server.setOneDriveFolder("root", rootOne);
    library.oneDrive.insert("root", rootOne);
    QJsonArray dropboxRoot{FakeCloudServer::dropboxFolder("id:camera", "Camera", "/Camera"),
                           FakeCloudServer::dropboxFolder("id:backup", "Backup", "/Backup")};
    const QStringList oneFolders{"F-holiday", "F-family", "F-work"};
    const QStringList dropFolders{"/Camera", "/Backup"};
    QHash<QString, QJsonArray> dropboxByFolder;
    for (int i = 0; i < 300; ++i) {
        const int original = i % 3 == 2 ? i - 1 : i; // every third file copies the one before
        const bool document = original % 10 == 7;
        // A lone picture before a copied one becomes a similar take of it.
        const bool similar = i % 9 == 0 && !document && (i + 1) % 10 != 7;
        const QString hash = similar ? QStringLiteral("H%1v").arg(i + 1, 4, 10, QLatin1Char('0'))
                                     : QStringLiteral("H%1").arg(original, 4, 10, QLatin1Char('0'));
        const QString name = document ? QStringLiteral("report_%1.pdf").arg(original)
                                      : QStringLiteral("IMG_%1.jpg").arg(1000 + original);
        const qint64 size = 200000 + (original * 7919) % 3000000;
        const QString oneId = QStringLiteral("od%1").arg(i);
        const QString folder = oneFolders.at((i / 3) % oneFolders.size());
        const QString copyName = i % 3 == 2 ? QStringLiteral("copy of ") + name : name;
        QJsonObject item =
            FakeCloudServer::oneDriveFile(oneId, copyName, size, hash, "/drive/root:/" + folder);
        if (!document)
            item.insert("image", QJsonObject{{"width", 4000}, {"height", 3000}});
        library.oneDrive[folder].append(item);
        library.hashOf.insert(oneId, hash);
        const QString dropFolder = dropFolders.at((i / 3) % dropFolders.size());
        const QString path = QStringLiteral("%1/%2_%3").arg(dropFolder).arg(i).arg(copyName);
        QJsonObject entry = FakeCloudServer::dropboxFile(
            QStringLiteral("id:db%1").arg(i), QStringLiteral("%1_%2").arg(i).arg(copyName), size,
            hash.repeated(8).left(64), path);
        if (!document)
            entry.insert("media_info",
                         QJsonObject{{".tag", "metadata"},
                                     {"metadata",
                                      QJsonObject{{".tag", "photo"},
                                                  {"dimensions", QJsonObject{{"width", 4000},
                                                                             {"height", 3000}}}}}});
        dropboxRoot.append(entry);
        dropboxByFolder[dropFolder].append(entry);
        library.hashOf.insert(path.toLower(), hash);
        library.hashOf.insert(QStringLiteral("id:db%1").arg(i), hash);
    }
    server.setDropboxFolder("", dropboxRoot, 200);
    // A chosen folder is asked for by its id or its path.
    for (const QString& folder : dropFolders)
        for (const QString& name : {folder, folder.toLower(), "id:" + folder.mid(1).toLower()})
            server.setDropboxFolder(name, dropboxByFolder.value(folder), 200);
}

// Plays the maker's sign-in service: the token result goes to the program's receiver.
void signIn(const QUrl& page)
{
    const QString state = QUrlQuery(page).queryItemValue("state", QUrl::FullyDecoded);
    const QString cloudId = state.section('-', 1, 1);
    const int port = state.section('-', 3, 3).toInt();
    const QString account = cloudId == "2" ? "box.user@example.com" : "one.user@example.com";
    const QJsonObject message{{"authorize", "1"},
                              {"cloud_id", cloudId},
                              {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                              {"access_token", "TRYOUT-AT"},
                              {"refresh_token", "TRYOUT-RT"},
                              {"expiration", "3600"},
                              {"account", account},
                              {"picture", "https://example.com/p.png"},
                              {"port", QString::number(port)},
                              {"action_code", "1"}};
    auto* socket = new QWebSocket;
    QObject::connect(socket, &QWebSocket::connected, socket, [socket, message] {
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
    });
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // Signing in takes the user a moment in the browser.
    QTimer::singleShot(1500, socket, [socket, port] {
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const QString dataFolder = appDataFolder();
    Startup::prepareDataFolder(dataFolder);
    initLogger(loggerSlot(), dataFolder);
    QApplication app(argc, argv);
    Startup::applyStyleSheet(app);
    loadTranslations(1);
    QApplication::installTranslator(&appTranslator);
    QApplication::installTranslator(&qtTranslator);

    FakeCloudServer server;
    Library library;
    fill(library, server);
    server.http().setHandler("GET", "/v1.0/me/drive/items/*", [&library](const auto& request) {
        const QString id = request.path.section('/', 5, 5);
        if (request.path.endsWith("/thumbnails/0/large/content"))
            return FakeHttpServer::Response{
                200, picture(library.hashOf.value(id)), {{"Content-Type", "image/jpeg"}}, 0};
        return FakeCloudServer::json(200, {{"value", library.oneDrive.value(id)}});
    });
    server.http().setHandler("POST", "/2/files/get_thumbnail_v2", [&library](const auto& request) {
        const QJsonObject arg = QJsonDocument::fromJson(request.header("Dropbox-API-Arg")).object();
        const QString target = arg.value("resource").toObject().value("path").toString();
        return FakeHttpServer::Response{
            200,
            picture(library.hashOf.value(target.toLower(), library.hashOf.value(target))),
            {{"Content-Type", "application/octet-stream"}},
            0};
    });
    // Deleting takes a moment, so that a bulk deletion can be watched and cancelled; each
    // deletion is printed, so that the removed files can be checked against the selection.
    server.http().setHandler("DELETE", "/v1.0/me/drive/items/*", [](const auto& request) {
        qInfo("deleted %s", qPrintable(request.path.section('/', 5, 5)));
        return FakeHttpServer::Response{204, {}, {}, 1000};
    });
    server.http().setHandler("POST", "/2/files/delete_v2", [](const auto& request) {
        qInfo("deleted %s", request.body.constData());
        return FakeHttpServer::Response{
            200, R"({"metadata":{}})", {{"Content-Type", "application/json"}}, 1000};
    });
    // The program reads its service addresses from the data folder.
    const CloudEndpoints endpoints = server.endpoints();
    QSettings ini(dataFolder + "/cloud.ini", QSettings::IniFormat);
    ini.beginGroup("Cloud");
    ini.setValue("identity", endpoints.identity.toString());
    ini.setValue("graph", endpoints.graph.toString());
    ini.setValue("dropboxApi", endpoints.dropboxApi.toString());
    ini.setValue("dropboxContent", endpoints.dropboxContent.toString());
    ini.setValue("dropboxWeb", endpoints.dropboxWeb.toString());
    ini.setValue("authNoticeUrl", endpoints.authNoticeUrl.toString());
    ini.setValue("msClientId", endpoints.msClientId);
    ini.setValue("msClientSecret", endpoints.msClientSecret);
    ini.setValue("dropboxAppKey", endpoints.dropboxAppKey);
    ini.setValue("dropboxAppSecret", endpoints.dropboxAppSecret);
    ini.endGroup();
    ini.sync();

    Nubilo::instance()->setUrlOpener(&signIn);
    MainWindow window(QCoreApplication::arguments());
    Startup::placeMainWindow(window);
    return app.exec();
}
