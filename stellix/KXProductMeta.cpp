/*
 * A product record kept as one JSON value: each text field is a string under its own key, the icon
 * is a data entry, and Get and Set do the reading and writing. The constructor fills in the id, an
 * empty version and the executable's base name. Clone builds a fresh record and then swaps in
 * m_jsonValue->Copy(). ModuleBaseName reads the running executable's path from /proc, and
 * VersionComponent reads one dot-separated number out of a version string.
 */
#include "KXProductMeta.h"

#include "IKXData.h"
#include "IKXFileProvider.h"
#include "IKXJsonValue.h"
#include "IKXStringHelper.h"

#include <climits>
#include <unistd.h>

namespace Kolvex {

namespace {
// Each field's key in m_jsonValue.
const std::string uuidKey = "KXProductUUIDKey";
const std::string nameKey = "KXProductNameKey";
const std::string prettyNameKey = "KXProductPrettyNameKey";
const std::string versionKey = "KXProductVersionKey";
const std::string copyrightKey = "KXProductCopyrightKey";
const std::string iconDataKey = "KXProductIconDataKey";
const std::string companyNameKey = "KXProductCompanyNameKey";
const std::string homeURLKey = "KXProductHomeURLKey";
const std::string buyURLKey = "KXProductBuyURLKey";
const std::string supportURLKey = "KXProductSupportURLKey";
const std::string manualURLKey = "KXProductManualURLKey";
const std::string faqURLKey = "KXProductFAQURLKey";
const std::string downloadURLKey = "KXProductDownloadURLKey";

bool isSpace(char c)
{
    // The C locale's white space, tested without consulting the locale as std::isspace does.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space, an optional sign, then digits up to the first other character.
int leadingInt(const std::string& piece)
{
    size_t at = 0;
    while (at < piece.size() && isSpace(piece[at]))
        ++at;
    bool negative = false;
    if (at < piece.size() && (piece[at] == '+' || piece[at] == '-'))
        negative = piece[at++] == '-';
    long long value = 0;
    for (; at < piece.size() && piece[at] >= '0' && piece[at] <= '9'; ++at) {
        value = value * 10 + (piece[at] - '0');
        // Capped at INT_MAX + 1, so "-2147483648" still gives INT_MIN and a longer run of digits
        // cannot overflow long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // saturates; stays far from overflow
    }
    // Negating at most INT_MAX + 1 fits an int: "-99999999999" gives INT_MIN.
    if (negative)
        return static_cast<int>(-value);
    // Positive values above INT_MAX saturate, so "99999999999" gives INT_MAX. No digits gives 0:
    // "rc1" reads as 0 and "3rc1" as 3.
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
} // namespace

KXProductMeta::KXProductMeta(const std::string& productId)
    : m_jsonValue(IKXJsonValue::JsonValueNull())
{
    Set(uuidKey, productId);
    SetVersion("");
    SetName(ModuleBaseName());
}

std::string KXProductMeta::Get(const std::string& key) const
{
    return m_jsonValue->GetValueString(key);
}

void KXProductMeta::Set(const std::string& key, const std::string& value)
{
    m_jsonValue->SetValueString(key, value);
}

std::string KXProductMeta::GetName() const
{
    return IKXFileProvider::GetApplicationName();
}

std::string KXProductMeta::GetPrettyName() const
{
    return Get(prettyNameKey);
}

std::string KXProductMeta::GetUUID() const
{
    return Get(uuidKey);
}

std::string KXProductMeta::GetVersion() const
{
    return Get(versionKey);
}

std::string KXProductMeta::GetCopyright() const
{
    return Get(copyrightKey);
}

std::shared_ptr<const IKXData> KXProductMeta::GetIconData() const
{
    return m_jsonValue->GetData(iconDataKey);
}

std::string KXProductMeta::GetCompanyName() const
{
    return Get(companyNameKey);
}

std::string KXProductMeta::GetHomeURL() const
{
    return Get(homeURLKey);
}

std::string KXProductMeta::GetBuyURL() const
{
    return Get(buyURLKey);
}

std::string KXProductMeta::GetSupportURL() const
{
    return Get(supportURLKey);
}

std::string KXProductMeta::GetManualURL() const
{
    return Get(manualURLKey);
}

std::string KXProductMeta::GetFAQURL() const
{
    return Get(faqURLKey);
}

std::string KXProductMeta::GetDownloadURL() const
{
    return Get(downloadURLKey);
}

void KXProductMeta::SetName(const std::string& name)
{
    Set(nameKey, name);
}

void KXProductMeta::SetPrettyName(const std::string& text)
{
    Set(prettyNameKey, text);
}

void KXProductMeta::SetUUID(const std::string& id)
{
    Set(uuidKey, id);
}

void KXProductMeta::SetVersion(const std::string& text)
{
    Set(versionKey, text);
}

void KXProductMeta::SetCopyright(const std::string& text)
{
    Set(copyrightKey, text);
}

void KXProductMeta::SetIconData(std::shared_ptr<const IKXData> data)
{
    m_jsonValue->SetData(iconDataKey, data);
}

void KXProductMeta::SetCompanyName(const std::string& text)
{
    Set(companyNameKey, text);
}

void KXProductMeta::SetHomeURL(const std::string& url)
{
    Set(homeURLKey, url);
}

void KXProductMeta::SetBuyURL(const std::string& url)
{
    Set(buyURLKey, url);
}

void KXProductMeta::SetSupportURL(const std::string& url)
{
    Set(supportURLKey, url);
}

void KXProductMeta::SetManualURL(const std::string& url)
{
    Set(manualURLKey, url);
}

void KXProductMeta::SetFAQURL(const std::string& url)
{
    Set(faqURLKey, url);
}

void KXProductMeta::SetDownloadURL(const std::string& url)
{
    Set(downloadURLKey, url);
}

std::shared_ptr<IKXProductMeta> KXProductMeta::Clone() const
{
    auto clone = std::make_shared<KXProductMeta>(GetUUID());
    // The defaults set by the constructor are overwritten by the copied value as a whole.
    clone->m_jsonValue = m_jsonValue->Copy();
    return clone;
}

std::string KXProductMeta::ModuleBaseName()
{
    char path[PATH_MAX];
    // readlink does not terminate the string, so the returned length bounds it; -1 means the link
    // could not be read.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // A path that filled the buffer may have been cut short.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return std::string();
    const std::string file = IKXStringHelper::ToUTF8String(std::string(path, length));
    // The last path component, with its extension removed.
    return IKXFileProvider::RemovePathExtension(IKXFileProvider::LastPathComponent(file));
}

int KXProductMeta::VersionComponent(const std::string& version, size_t index)
{
    const std::vector<std::string> pieces = IKXStringHelper::Split(version, '.');
    // A component that is not there counts as 0: for "2.10.3", index 1 gives 10 and index 3 gives
    // 0.
    return index < pieces.size() ? leadingInt(pieces[index]) : 0;
}

} // namespace Kolvex
