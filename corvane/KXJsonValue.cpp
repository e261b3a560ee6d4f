/*
 * Implements the JSON value interface over one jsoncpp value, with byte data stored as a marked
 * string. Key getters go through FindPresent, so null or empty members read as absent. Setters go
 * through Member, which turns a null value into an object on its first write. Setters and
 * appenders that take another interface value keep it only when Cast accepts it, so values of
 * other implementations change nothing. Byte data is written as base64 text followed by one mark
 * character, and the type checks and AsData recognise it by that last character.
 */
#include "KXJsonValue.h"

#include "IKXBase64Codec.h"
#include "IKXData.h"
#include "IKXStringHelper.h"
#include "KXData.h"
#include "KXError.h"

#include <fstream>

namespace Kolvex {

namespace {
// The mark appended after the base64 text of a data member; IsDataValue looks for it as the last
// character.
const char dataMark = 0x7F;

// Copies the jsoncpp value into a new read-only wrapper, because the constructor takes its
// argument by value, so later edits to this object do not reach the result.
std::shared_ptr<const IKXJsonValue> wrapConst(const Json::Value& value)
{
    return std::make_shared<const KXJsonValue>(value);
}
} // namespace

const KXJsonValue* KXJsonValue::Cast(const IKXJsonValue* value)
{
    return dynamic_cast<const KXJsonValue*>(value);
}

// At least two characters are needed, one of base64 text plus the mark, so a string made of the
// mark alone still counts as an ordinary string.
bool KXJsonValue::IsDataValue(const Json::Value& value)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.isString() || !value.getString(&begin, &end))
        return false;
    return end - begin >= 2 && end[-1] == dataMark;
}

// Three bytes give four base64 characters, stored as a five-character string once the mark is
// added.
std::string KXJsonValue::DataText(const IKXData& data)
{
    std::string text = IKXBase64Codec::Encode(data.ToString());
    text += dataMark;
    return text;
}

// Precondition: IsDataValue holds for the value. The last character, the mark, is cut off before
// decoding, and the bytes are returned through the data type's UTF-8 string factory.
std::shared_ptr<const IKXData> KXJsonValue::DecodeData(const Json::Value& value)
{
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    const std::string bytes = IKXBase64Codec::Decode(std::string_view(begin, end - begin - 1));
    return IKXData::MallocDataFromUTF8String(bytes);
}

// One builder with jsoncpp's default settings, made on first use and shared by every call; a
// function-local static is initialised once, even when the first calls are concurrent.
const Json::StreamWriterBuilder& KXJsonValue::WriterBuilder()
{
    static const Json::StreamWriterBuilder builder;
    return builder;
}

const Json::CharReaderBuilder& KXJsonValue::ReaderBuilder()
{
    static const Json::CharReaderBuilder builder;
    return builder;
}

// A missing key is created as a null member; on a null value jsoncpp turns this value into an
// object first.
Json::Value& KXJsonValue::Member(const std::string& key)
{
    return m_value[key];
}

// Returns null when the member is missing, null, empty or not an array, or when the index is
// outside it; for example, index 3 of a three-item array gives null. GetArrayItem answers such
// cases with a wrapper around null instead.
std::shared_ptr<const IKXJsonValue> KXJsonValue::GetArrayObject(std::string key, int index) const
{
    const Json::Value* member = FindPresent(key);
    if (!member || !member->isArray() || index < 0 ||
        static_cast<Json::ArrayIndex>(index) >= member->size())
        return nullptr;
    return wrapConst((*member)[static_cast<Json::ArrayIndex>(index)]);
}

// A deep copy, since copying a Json::Value copies its whole tree.
std::shared_ptr<IKXJsonValue> KXJsonValue::Copy() const
{
    return std::make_shared<KXJsonValue>(m_value);
}

// Data values and non-strings read as the empty string, not as a conversion, because IsString
// excludes marked strings.
std::string KXJsonValue::AsString() const
{
    return IsString() ? m_value.asString() : std::string();
}

// Only a marked string is decoded; an ordinary string, a number, a bool or null gives null.
std::shared_ptr<const IKXData> KXJsonValue::AsData() const
{
    if (IsDataValue(m_value))
        return DecodeData(m_value);
    if (m_value.isArray() || m_value.isObject())
        m_value.asString(); // throws, as for any conversion of a container
    return nullptr;
}

bool KXJsonValue::HasKey(const std::string& key) const
{
    return FindPresent(key) != nullptr;
}

std::vector<std::string> KXJsonValue::GetMemberNames() const
{
    // Empty for anything but an object.
    if (!m_value.isObject())
        return {};
    return m_value.getMemberNames();
}

// Each entry is a mutable copy of one member's value, and the names are dropped, so edits to the
// result do not change this object.
std::vector<std::shared_ptr<IKXJsonValue>> KXJsonValue::GetMembers() const
{
    std::vector<std::shared_ptr<IKXJsonValue>> members;
    if (!m_value.isObject())
        return members;
    members.reserve(m_value.size());
    for (auto it = m_value.begin(); it != m_value.end(); ++it)
        members.push_back(std::make_shared<KXJsonValue>(*it));
    return members;
}

std::shared_ptr<const IKXJsonValue> KXJsonValue::GetArrayItem(int index) const
{
    // Negative, out-of-range and non-array cases all give a wrapper around null; this method never
    // returns a null pointer.
    if (index < 0 || !m_value.isArray() || static_cast<Json::ArrayIndex>(index) >= m_value.size())
        return wrapConst(Json::Value());
    return wrapConst(m_value[static_cast<Json::ArrayIndex>(index)]);
}

// Unlike FindPresent, this returns an empty array or object member; only a missing or null member
// gives null.
std::shared_ptr<const IKXJsonValue> KXJsonValue::GetValue(const std::string& key) const
{
    if (!m_value.isObject())
        return nullptr;
    const Json::Value* member = m_value.find(key.data(), key.data() + key.size());
    if (!member || member->isNull())
        return nullptr;
    return wrapConst(*member);
}

bool KXJsonValue::AppendValue(std::shared_ptr<const IKXJsonValue> value)
{
    return AppendValue(value.get());
}

// A null value becomes an array on the first append. An object or scalar target refuses with
// false, as does a value of another implementation or a null pointer.
bool KXJsonValue::AppendValue(const IKXJsonValue* value)
{
    const KXJsonValue* own = Cast(value);
    if (!own || !(m_value.isNull() || m_value.isArray()))
        return false;
    m_value.append(own->m_value);
    return true;
}

bool KXJsonValue::InsertValue(std::shared_ptr<const IKXJsonValue> value, int index)
{
    return InsertValue(value.get(), index);
}

// An index equal to the current size appends at the end.
bool KXJsonValue::InsertValue(const IKXJsonValue* value, int index)
{
    const KXJsonValue* own = Cast(value);
    if (!own || !(m_value.isNull() || m_value.isArray()))
        return false;
    // A negative index wraps to a huge one, which lies beyond the size: nothing is inserted.
    m_value.insert(static_cast<Json::ArrayIndex>(index), own->m_value);
    return true;
}

void KXJsonValue::SetData(const std::string& key, const std::shared_ptr<const IKXData>& data)
{
    // Null or zero-length data leaves the member as it was, neither written nor removed.
    if (!data || data->GetLength() == 0)
        return;
    SetValueString(key, DataText(*data));
}

void KXJsonValue::SetArray(const std::string& key,
                           const std::vector<std::shared_ptr<IKXJsonValue>>& items)
{
    std::vector<IKXJsonValue*> plain;
    plain.reserve(items.size());
    for (const auto& item : items)
        plain.push_back(item.get());
    SetArray(key, plain);
}

// Items of other implementations are skipped; if none remain, the member is left untouched, so an
// empty list never writes [].
void KXJsonValue::SetArray(const std::string& key, const std::vector<IKXJsonValue*>& items)
{
    Json::Value array(Json::arrayValue);
    for (const IKXJsonValue* item : items) {
        if (const KXJsonValue* own = Cast(item))
            array.append(own->m_value);
    }
    if (!array.empty())
        Member(key) = std::move(array);
}

void KXJsonValue::SetValue(const std::string& key, const std::shared_ptr<const IKXJsonValue>& value)
{
    SetValue(key, value.get());
}

void KXJsonValue::SetValue(const std::string& key, const IKXJsonValue* value)
{
    // A null pointer or a value of another implementation changes nothing.
    if (const KXJsonValue* own = Cast(value)) {
        Json::Value copy = own->m_value; // the value may be this one
        Member(key) = std::move(copy);
    }
}

void KXJsonValue::SetValueString(const std::string& key, const char* value)
{
    Member(key) = Json::Value(value);
}

void KXJsonValue::SetValueString(const std::string& key, const std::string& value)
{
    Member(key) = Json::Value(value);
}

void KXJsonValue::SetValueUInt64(const std::string& key, uint64_t value)
{
    Member(key) = Json::Value(static_cast<Json::UInt64>(value));
}

void KXJsonValue::SetValueInt64(const std::string& key, int64_t value)
{
    Member(key) = Json::Value(static_cast<Json::Int64>(value));
}

// Widened to double, the form jsoncpp stores reals in, so 0.1f is kept as 0.100000001490116... and
// not as 0.1.
void KXJsonValue::SetValueFloat(const std::string& key, float value)
{
    Member(key) = Json::Value(static_cast<double>(value));
}

void KXJsonValue::SetValueDouble(const std::string& key, double value)
{
    Member(key) = Json::Value(value);
}

void KXJsonValue::SetValueUInt(const std::string& key, unsigned int value)
{
    Member(key) = Json::Value(value);
}

void KXJsonValue::SetValueInt(const std::string& key, int value)
{
    Member(key) = Json::Value(value);
}

void KXJsonValue::SetValueBool(const std::string& key, bool value)
{
    Member(key) = Json::Value(value);
}

// Formatted by the shared default builder, whose jsoncpp defaults indent the output.
std::string KXJsonValue::ToJsonString() const
{
    return Json::writeString(WriterBuilder(), m_value);
}

// The file is truncated when it opens, so a failed write leaves it empty or partial.
// StreamWriter::write returns 0 on success.
std::shared_ptr<const IKXError> KXJsonValue::WriteJsonFile(const std::string& path) const
{
    std::ofstream out(IKXStringHelper::ToCString(path), std::ios::out | std::ios::trunc);
    if (!out.is_open())
        return KX_FAILED("Failed to creat json file %s", path.c_str());
    std::unique_ptr<Json::StreamWriter> writer(WriterBuilder().newStreamWriter());
    const int written = writer->write(m_value, &out);
    out.close();
    // A full disk shows only in the stream's state, at the latest when it is flushed.
    if (written != 0 || out.fail())
        return KX_FAILED("Failed to write to json file.");
    return KX_SUCCEED();
}

} // namespace Kolvex
