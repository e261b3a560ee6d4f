/*
 * Keeps the program's settings as one JSON object in memory, read from a file in the
 * application-support folder when constructed and written back by Save, which the destructor also
 * calls. Every getter and setter passes its key to m_json, so each relies on m_json holding a
 * value, and every path through the constructor and SetJsonValue leaves one there. A file that is
 * present but cannot be read as settings is renamed with a ".bak" suffix at the first save.
 * Something other than a regular file at the path turns saving off for the object's lifetime.
 */
#include "KXAppSettings.h"

#include "IKXDictionary.h"
#include "IKXError.h"
#include "IKXFileProvider.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXLogConfig.h"
#include "KXJsonValue.h"
#include "KXReplaceFile.h"

#include <cstdio>

namespace Kolvex {

namespace {
// The settings file's name, which SettingsPath joins to the application-support folder.
const char* fileName()
{
    return "configure.kxcfg";
}
} // namespace

std::string KXAppSettings::SettingsPath()
{
    const std::string folder =
        IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameApplicationSupport);
    // An empty folder name is not created; otherwise the folder is made now so the file has a
    // parent to be written into.
    if (!folder.empty() && !IKXFileProvider::PathFileExist(folder))
        IKXFileProvider::CreateDir(folder);
    return IKXFileProvider::AppendPathComponent(folder, fileName());
}

KXAppSettings::KXAppSettings() : m_path(SettingsPath())
{
    // The writer is needed again at exit; made now, it outlives this object.
    KXJsonValue::WriterBuilder();
    const std::string& path = m_path;
    // A pipe or device there would hold start-up for ever, and the save at exit too.
    if (IKXFileProvider::PathFileExist(path) && !IKXFileProvider::IsRegularFile(path)) {
        IKXLogConfig::Warning("The settings file %s is not a regular file; starting empty and "
                              "saving nothing.",
                              path.c_str());
        m_refused = true;
        m_json = IKXJsonValue::JsonValueNull();
        return;
    }
    // The result may be empty or of any JSON type, so it is checked before any key operation
    // reaches it.
    m_json = IKXJsonReader::ReadJsonFile(path, nullptr);
    // Both an object and a JSON null are accepted as settings; null stands for a file with no keys
    // yet.
    if (!m_json || !(m_json->IsObject() || m_json->IsNull())) {
        // A missing file gives no value and no file, so nothing is kept and nothing is logged. A
        // file that parsed to, say, an array, or that failed to parse while present, is marked to
        // be renamed before it is first overwritten.
        m_keepOriginal = m_json || IKXFileProvider::PathFileExist(path);
        if (m_keepOriginal)
            IKXLogConfig::Warning("The settings file %s is not valid; starting empty.",
                                  path.c_str());
        m_json = IKXJsonValue::JsonValueNull();
    }
}

KXAppSettings::~KXAppSettings()
{
    // Saving here means changes made since the last Save reach the disk at exit without the caller
    // doing it.
    Save();
}

bool KXAppSettings::HasKey(const std::string& key) const
{
    return m_json->HasKey(key);
}

void KXAppSettings::SetValueBool(bool value, const std::string& key)
{
    m_json->SetValueBool(key, value);
}

bool KXAppSettings::GetValueBool(const std::string& key) const
{
    return m_json->GetValueBool(key);
}

void KXAppSettings::SetValueInt(int value, const std::string& key)
{
    m_json->SetValueInt(key, value);
}

int KXAppSettings::GetValueInt(const std::string& key) const
{
    return m_json->GetValueInt(key);
}

void KXAppSettings::SetValueString(const std::string& value, const std::string& key)
{
    m_json->SetValueString(key, value);
}

std::string KXAppSettings::GetValueString(const std::string& key) const
{
    return m_json->GetValueString(key);
}

void KXAppSettings::SetValueDouble(double value, const std::string& key)
{
    m_json->SetValueDouble(key, value);
}

double KXAppSettings::GetValueDouble(const std::string& key) const
{
    return m_json->GetValueDouble(key);
}

void KXAppSettings::SetValueFloat(float value, const std::string& key)
{
    m_json->SetValueFloat(key, value);
}

float KXAppSettings::GetValueFloat(const std::string& key) const
{
    return m_json->GetValueFloat(key);
}

void KXAppSettings::SetValueInt64(int64_t value, const std::string& key)
{
    m_json->SetValueInt64(key, value);
}

int64_t KXAppSettings::GetValueInt64(const std::string& key) const
{
    return m_json->GetValueInt64(key);
}

void KXAppSettings::SetDictionary(std::shared_ptr<IKXDictionary> dictionary, const std::string& key)
{
    // A null dictionary leaves the key as it was rather than removing it.
    if (dictionary)
        m_json->SetValue(key, dictionary->ToJsonValue());
}

std::shared_ptr<IKXDictionary> KXAppSettings::GetDictionary(const std::string& key) const
{
    const std::shared_ptr<const IKXJsonValue> value = m_json->GetValue(key);
    // Only a key that holds a value yields a dictionary; a missing key gives null, not an empty
    // dictionary.
    return value ? IKXDictionary::MallocDictionary(value) : nullptr;
}

void KXAppSettings::SetData(std::shared_ptr<const IKXData> data, const std::string& key)
{
    m_json->SetData(key, data);
}

std::shared_ptr<const IKXData> KXAppSettings::GetData(const std::string& key) const
{
    return m_json->GetData(key);
}

void KXAppSettings::Save()
{
    // With something other than a regular file at the path, nothing is ever written, so that file
    // is left as it is.
    if (m_refused)
        return;
    const std::string& path = m_path;
    // The folder is made again because it may have been removed since construction.
    const std::string folder = IKXFileProvider::RemoveLastPathComponent(path);
    if (!folder.empty() && !IKXFileProvider::PathFileExist(folder))
        IKXFileProvider::CreateDir(folder);
    if (m_keepOriginal) {
        const std::string kept = path + ".bak";
        // A failed rename still lets the save go on when the file is already gone, since there is
        // nothing left to keep. Only a failure with the file still present stops the save.
        if (std::rename(path.c_str(), kept.c_str()) != 0 && IKXFileProvider::PathFileExist(path)) {
            IKXLogConfig::Warning("Failed to keep %s as %s; the settings were not saved.",
                                  path.c_str(), kept.c_str());
            return;
        }
        // Cleared so that later saves replace the file directly instead of renaming the newly
        // written settings over the backup.
        m_keepOriginal = false;
    }
    // Another copy of the program may save at the same time: each puts a whole file in place.
    if (!KXReplaceFile::Write(path, m_json->ToJsonString()))
        IKXLogConfig::Warning("Failed to save the settings to %s.", path.c_str());
}

void KXAppSettings::SetJsonValue(std::shared_ptr<const IKXJsonValue> value)
{
    if (!value)
        return;
    // The value is copied, so later changes the caller makes to its own value do not reach the
    // settings.
    std::shared_ptr<IKXJsonValue> copy = value->Copy();
    // Settings are an object; anything else would make every key operation fail.
    m_json = copy->IsObject() ? copy : IKXJsonValue::JsonValueNull();
}

std::shared_ptr<IKXJsonValue> KXAppSettings::GetJsonValue() const
{
    // The live object is returned, not a copy: changes made through it alter the settings and are
    // written by the next Save.
    return m_json;
}

} // namespace Kolvex
