#include "Nubilo.h"

#include <QCoreApplication>
#include <atomic>
#include <mutex>

namespace {
std::atomic<Nubilo*> facade{nullptr};
std::once_flag facadeOnce;
} // namespace

Nubilo* Nubilo::instance()
{
    std::call_once(facadeOnce, [] {
        auto* created = new Nubilo();
        if (QCoreApplication* app = QCoreApplication::instance())
            created->setParent(app);
        facade.store(created);
    });
    return facade.load();
}

Nubilo* Nubilo::existing()
{
    return facade.load();
}

void Nubilo::destroyInstance()
{
    // Make sure a later instance() cannot create a second facade.
    std::call_once(facadeOnce, [] {});
    delete facade.exchange(nullptr);
}

Nubilo::Nubilo(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CloudFileInfo>("CloudFileInfo");
    qRegisterMetaType<QList<CloudFileInfo>>("QList<CloudFileInfo>");
}

Nubilo::~Nubilo()
{
    // Deleted with the application object: the stored pointer must not dangle.
    Nubilo* self = this;
    facade.compare_exchange_strong(self, nullptr);
}

QVariant Nubilo::getCFP(const QString& id, const QString& propertyName) const
{
    std::shared_lock locker(filesLock);
    const auto it = filesById.constFind(id);
    if (it == filesById.cend())
        return {};
    return it->property(propertyName);
}

void Nubilo::putFileRecord(const QVariantMap& fields)
{
    const CloudFileInfo info = CloudFileInfo::fromVariantMap(fields);
    std::unique_lock locker(filesLock);
    filesById.insert(info.id, info);
}
