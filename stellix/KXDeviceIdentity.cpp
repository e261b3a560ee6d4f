#include "KXDeviceIdentity.h"

#include "IKXAppSettings.h"

#include <QUuid>

namespace Kolvex {

const std::string KXDeviceIdentity::DeviceIdKey = "KXDeviceIdKey";

std::string KXDeviceIdentity::DeviceId()
{
    auto settings = IKXAppSettings::Shared();
    const std::string stored = settings->GetValueString(DeviceIdKey);
    // The id goes into a query unencoded by some peers: only the plain UUID form is used, and
    // anything else in the file (edited or damaged) is replaced.
    const QUuid parsed = QUuid::fromString(QString::fromStdString(stored));
    if (!parsed.isNull() && parsed.toString(QUuid::WithoutBraces).toStdString() == stored)
        return stored;
    const std::string made = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    settings->SetValueString(made, DeviceIdKey);
    settings->Save();
    return made;
}

} // namespace Kolvex
