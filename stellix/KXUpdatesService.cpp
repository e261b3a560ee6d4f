/*
 * Asks the update server for the newest release of the product record set on the service, and
 * turns its JSON answer into a build version. It refuses answers that exceed the size or value
 * bounds, or that carry a bad version, download address or checksum. SetProductMeta can start an
 * automatic check, which runs only when enabled and when the stored last-check date is at least
 * the period in days old. A check that got any build stores the date and hands a newer, unskipped
 * one to the GUI flow. Each request replaces the single job held in m_fetch.
 */
#include "KXUpdatesService.h"

#include "IKXAppSettings.h"
#include "IKXData.h"
#include "IKXDateTime.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXLogConfig.h"
#include "IKXProductMeta.h"
#include "IKXURLPolicy.h"
#include "KXBuildVersion.h"
#include "KXDeviceIdentity.h"
#include "KXError.h"
#include "KXUpdatesServiceGUI.h"

#include <climits>
#include <cstdlib>

namespace Kolvex {

// These are the key names in the shared application settings; renaming one leaves the values
// already saved unread.
const std::string KXUpdatesService::AutoUpdateEnableKey = "KXAutoUpdateEnableKey";
const std::string KXUpdatesService::AutoUpdatePeriodKey = "KXAutoUpdatePeriodKey";
const std::string KXUpdatesService::LastCheckUpdateDateKey = "KXLastCheckUpdateDateKey";
const std::string KXUpdatesService::ServiceURLKey = "KXUpdateServiceURLKey";
const std::string KXUpdatesService::SecondServiceURLKey = "KXUpdateServiceSecondURLKey";

namespace {
// Passed to the job's Start; the time of the whole answer is bounded separately by
// answerTimeLimit.
constexpr int requestTimeoutSeconds = 60;
constexpr long long secondsPerDay = 86400;
// Values of the answer's "code" member: the first keeps the running version, the second carries a
// newer one, and any other code gives no build.
constexpr int codeNoNewerVersion = 201;
constexpr int codeNewerVersion = 400;

// Function-local statics, so tests can set them before any service exists; they start as an empty
// factory and the default limit.
KXUpdatesService::FetchFactory& fetchFactory()
{
    static KXUpdatesService::FetchFactory factory;
    return factory;
}

std::chrono::milliseconds& answerTimeLimit()
{
    static std::chrono::milliseconds limit = KXUpdatesService::defaultAnswerTimeLimit;
    return limit;
}

// Accepts exactly 64 hex digits in either case, the hex form of a SHA-256 digest.
bool isSha256Hex(const std::string& text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// What a version may be: the answer's version is shown in the update window (whose labels read
// markup), logged and stored when skipped.
bool isVersionText(const std::string& text)
{
    // The allowed characters leave out <, >, & and quotes, so no markup can form. An empty text
    // passes.
    if (text.size() > 64)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              c == '.' || c == '-' || c == '+' || c == '_' || c == ' '))
            return false;
    }
    return true;
}

// Whether the JSON text holds more than `most` values, counted by the commas and the openings
// of arrays and objects outside strings: one pass, before any reading.
bool holdsMoreValues(const std::string& text, std::size_t most)
{
    // Starts at 1 for the top-level value. For example, [1,2] counts 1, then +1 for '[' and +1 for
    // ',', giving 3.
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if ((c == ',' || c == '[' || c == '{') && ++values > most) {
            return true;
        }
    }
    return false;
}

// Lowers only A to F, the only letters a hex digest can hold, so a checksum reaches the build in
// lowercase.
std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
} // namespace

std::shared_ptr<KXUpdatesService> KXUpdatesService::SharedService()
{
    // A function-local static, made once on the first call; C++ makes that first construction
    // thread-safe.
    static const std::shared_ptr<KXUpdatesService> shared = std::make_shared<KXUpdatesService>();
    return shared;
}

void KXUpdatesService::SetFetchFactory(FetchFactory factory)
{
    fetchFactory() = std::move(factory);
}

void KXUpdatesService::SetAnswerTimeLimit(std::chrono::milliseconds limit)
{
    // Zero or a negative value restores the default of 60000 ms.
    answerTimeLimit() = limit.count() > 0 ? limit : defaultAnswerTimeLimit;
}

void KXUpdatesService::CancelLatestVersion()
{
    // m_fetch holds only the latest request's job, and it is null before the first request.
    if (m_fetch)
        m_fetch->Cancel();
}

std::string KXUpdatesService::ServiceAddress(const std::string& companyName)
{
    std::string key;
    std::string fallback;
    // Only the two known companies have a service. Each has its own settings key and built-in
    // fallback, and any other name gives an empty address.
    if (companyName == "Wexlor") {
        key = ServiceURLKey;
        fallback = "https://www.wexlor.com/API/update_information/";
    } else if (companyName == "Ovarin") {
        key = SecondServiceURLKey;
        fallback = "https://www.ovarin.com/API/update_information/";
    } else {
        return std::string();
    }
    auto settings = IKXAppSettings::Shared();
    const std::string address = settings->HasKey(key) ? settings->GetValueString(key) : fallback;
    // The address is checked whatever its source, so an edited setting cannot send the request
    // over plain http.
    if (!IKXURLPolicy::IsSecureOrLoopback(address)) {
        IKXLogConfig::Printf("KXUpdatesService: the update address in the settings is not https; "
                             "no update information is asked for");
        return std::string();
    }
    return address;
}

void KXUpdatesService::SetProductMeta(std::shared_ptr<IKXProductMeta> meta, bool checkNow)
{
    // Only the first record, going from null to non-null, can start a check; a later replacement
    // never checks again.
    const bool heldBefore = m_productMeta != nullptr;
    m_productMeta = std::move(meta);
    // An empty record is stored like any other, but there is nothing to check for.
    if (!heldBefore && checkNow && m_productMeta)
        CheckUpdateIfNeed();
}

std::shared_ptr<const IKXError> KXUpdatesService::GetLatestVersion(VersionCallback callback)
{
    // Without a record the callback is never called, and the returned error is the only answer.
    if (!m_productMeta)
        return KX_FAILED("No product record is set: the update service cannot be asked.");
    // Builds a new job, replacing any earlier one in m_fetch, and then clears the refusal flag
    // that the previous answer left.
    MakeUpdateRequest();
    m_lastAnswerRefused = false;
    // Called once, whichever way the request ends: also when it cannot even start, so that no
    // caller waits for ever.
    auto called = std::make_shared<bool>(false);
    // The shared flag guards both paths that can deliver: the job's completion and the
    // failed-start branch below.
    auto deliver = [callback, called](std::shared_ptr<const IKXBuildVersion> build) {
        if (*called)
            return;
        *called = true;
        if (callback)
            callback(build);
    };
    const std::shared_ptr<const IKXError> started = m_fetch->Start(
        [this, deliver](std::shared_ptr<const IKXData> body,
                        std::shared_ptr<const IKXError> error) {
            bool refused = false;
            const std::shared_ptr<const IKXBuildVersion> build =
                ParseUpdateAnswer(body, error, &refused);
            // The refusal is recorded before the build is delivered, so LastAnswerRefused is
            // already current inside the caller's callback.
            m_lastAnswerRefused = refused;
            deliver(build);
        },
        requestTimeoutSeconds);
    // A null or failed start is reported as a null build through the callback. The method still
    // returns success, so the outcome reaches the caller only through the callback.
    if (!started || !started->Succeed()) {
        IKXLogConfig::Printf("KXUpdatesService: the update request could not be started");
        deliver(nullptr);
    }
    return KX_SUCCEED();
}

bool KXUpdatesService::IsAutoUpdateEnable() const
{
    auto settings = IKXAppSettings::Shared();
    // A missing key means automatic checks are on.
    return settings->HasKey(AutoUpdateEnableKey) ? settings->GetValueBool(AutoUpdateEnableKey)
                                                 : true;
}

void KXUpdatesService::SetAutoUpdateEnable(bool enable)
{
    IKXAppSettings::Shared()->SetValueBool(enable, AutoUpdateEnableKey);
}

int KXUpdatesService::GetAutoUpdatePeriod() const
{
    auto settings = IKXAppSettings::Shared();
    // A missing key means a period of one day.
    return settings->HasKey(AutoUpdatePeriodKey) ? settings->GetValueInt(AutoUpdatePeriodKey) : 1;
}

void KXUpdatesService::SetAutoUpdatePeriod(int days)
{
    IKXAppSettings::Shared()->SetValueInt(days, AutoUpdatePeriodKey);
}

void KXUpdatesService::BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build)
{
    // Hands the build to the GUI flow, where null starts a fresh check.
    KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(build);
}

void KXUpdatesService::MakeUpdateRequest()
{
    // Requires a held record, which GetLatestVersion ensures. An empty address from ServiceAddress
    // is passed on as it is.
    const std::string address = ServiceAddress(m_productMeta->GetCompanyName());
    const FetchFactory& factory = fetchFactory();
    // A factory set by a test replaces the network job for every later request.
    m_fetch =
        factory ? factory(address) : IKXHTTPFetch::MallocHTTPFetch(address, HTTPFetchMethodGet);
    // Every new job gets both bounds: the answer's size and the wall-clock time of the whole
    // answer.
    m_fetch->SetMaxAnswerBytes(maxAnswerBytes);
    m_fetch->SetMaxAnswerMilliseconds(answerTimeLimit().count());
    // The query carries the product's UUID, the installed version and this device's id.
    m_fetch->SetParameter("product_id", m_productMeta->GetUUID());
    m_fetch->SetParameter("version", m_productMeta->GetVersion());
    m_fetch->SetParameter("device_id", KXDeviceIdentity::DeviceId());
}

std::shared_ptr<const IKXBuildVersion>
KXUpdatesService::ParseUpdateAnswer(std::shared_ptr<const IKXData> body,
                                    std::shared_ptr<const IKXError> error, bool* refused) const
{
    *refused = false;
    // Checked first, so an answer cut off at maxAnswerBytes is refused rather than treated as a
    // network failure.
    if (error && error->GetCode() == KXErrorCodeTooLarge) {
        IKXLogConfig::Printf("KXUpdatesService: the answer is longer than %lld bytes; the answer "
                             "is not used",
                             static_cast<long long>(maxAnswerBytes));
        *refused = true;
        return nullptr;
    }
    // A time-out is only logged, then falls through to the null return below like any other failed
    // fetch.
    if (error && error->IsTimeout())
        IKXLogConfig::Printf("KXUpdatesService: the update server did not answer in time");
    // Requires an error object that reports success; a null error counts as failure.
    if (!error || !error->Succeed() || !body)
        return nullptr;
    const std::string text = body->ToString();
    // Counted before parsing, so the reader never sees more than maxAnswerValues values.
    if (holdsMoreValues(text, maxAnswerValues)) {
        IKXLogConfig::Printf("KXUpdatesService: the answer holds more than %zu values; the answer "
                             "is not used",
                             maxAnswerValues);
        *refused = true;
        return nullptr;
    }
    const std::shared_ptr<IKXJsonValue> answer = IKXJsonReader::ReadJsonString(text, nullptr);
    if (!answer)
        return nullptr;
    const int code = answer->GetValueInt("code");
    // For no newer version, builds a version holding the record's own version, with empty notes,
    // address, date and checksum.
    if (code == codeNoNewerVersion) {
        // The record may have been taken away while the request ran.
        if (!m_productMeta)
            return nullptr;
        return std::make_shared<KXBuildVersion>(m_productMeta->GetVersion(), std::string(),
                                                std::string(), nullptr, std::string());
    }
    if (code != codeNewerVersion)
        return nullptr;

    const std::string version = answer->GetValueString("version");
    if (!isVersionText(version)) {
        IKXLogConfig::Printf("KXUpdatesService: the answer's version is no version number; the "
                             "answer is not used");
        *refused = true;
        return nullptr;
    }
    // The installer is fetched from this address and then run: only over https.
    const std::string downloadURL = answer->GetValueString("download_url");
    if (!IKXURLPolicy::IsSecureOrLoopback(downloadURL)) {
        IKXLogConfig::Printf("KXUpdatesService: the answer's download address is not https; "
                             "the answer is not used");
        *refused = true;
        return nullptr;
    }
    // sha256 stays empty when the member is absent. A present member that is not a string, or not
    // 64 hex digits, refuses the whole answer.
    std::string sha256;
    if (answer->HasKey("sha256")) {
        const std::shared_ptr<const IKXJsonValue> member = answer->GetValue("sha256");
        sha256 = member && member->IsString() ? member->AsString() : std::string();
        if (!isSha256Hex(sha256)) {
            IKXLogConfig::Printf("KXUpdatesService: the answer's installer checksum is not a "
                                 "SHA-256 value; the answer is not used");
            *refused = true;
            return nullptr;
        }
        sha256 = lowerAscii(sha256);
    }
    // publish_time is read with an empty format string.
    return std::make_shared<KXBuildVersion>(
        version, answer->GetValueString("update_content"), downloadURL,
        IKXDateTime::DataTimeFromFormatString(answer->GetValueString("publish_time"), ""), sha256);
}

void KXUpdatesService::CheckUpdateIfNeed()
{
    // Requires a held record; the only caller is SetProductMeta, and only after it has stored a
    // non-null one.
    IKXLogConfig::Printf("KXUpdatesService: Current Version:%s",
                         m_productMeta->GetVersion().c_str());
    if (!IsAutoUpdateEnable()) {
        IKXLogConfig::Printf("KXUpdatesService::Don't open auto check update");
        return;
    }
    // The enabled flag is checked first, then the due date; either one can stop the check before
    // any request.
    if (!IsCheckDue()) {
        IKXLogConfig::Printf("KXUpdatesService:Auto check update time has not arrived!");
        return;
    }
    IKXLogConfig::Printf("KXUpdatesService: Auto check update start.....");
    GetLatestVersion(
        [this](std::shared_ptr<const IKXBuildVersion> build) { AutoCheckFinished(build); });
}

bool KXUpdatesService::IsCheckDue() const
{
    auto settings = IKXAppSettings::Shared();
    // A product never checked before is due at once.
    if (!settings->HasKey(LastCheckUpdateDateKey))
        return true;
    // A value that is no 64-bit number, or so far from now that the distance cannot be
    // counted (an edited or damaged file), counts as no check at all.
    const std::shared_ptr<const IKXJsonValue> stored =
        settings->GetJsonValue()->GetValue(LastCheckUpdateDateKey);
    if (!stored || !stored->IsInt64())
        return true;
    const std::shared_ptr<const IKXDateTime> last = IKXDateTime::DateTime(stored->AsInt64());
    const std::shared_ptr<const IKXDateTime> now = IKXDateTime::Now();
    long long elapsed = 0;
    // __builtin_sub_overflow is a GCC and Clang builtin. LLONG_MIN is excluded because llabs of it
    // cannot be represented.
    if (__builtin_sub_overflow(now->GetTime(), last->GetTime(), &elapsed) || elapsed == LLONG_MIN)
        return true;
    // A clock turned back gives a negative distance: it counts like a forward one.
    const long long days = std::llabs(elapsed) / secondsPerDay;
    // A period of zero or below makes every check due.
    return days >= static_cast<long long>(GetAutoUpdatePeriod());
}

void KXUpdatesService::AutoCheckFinished(std::shared_ptr<const IKXBuildVersion> build)
{
    // A failed check saves no date, so the next start of the program tries again.
    if (!build) {
        IKXLogConfig::Printf(
            "KXUpdatesService: Net work Access Faild! Don't Get The latest version");
    } else {
        // Any answer that gave a build saves the date, whether or not a newer version follows.
        SaveCheckDate();
        // An empty string stands in for the running version if the record was taken away
        // meanwhile.
        const std::string running = m_productMeta ? m_productMeta->GetVersion() : std::string();
        if (build->IsUpdateToDate(running)) {
            IKXLogConfig::Printf("KXUpdatesService: Current Version is newest!");
        } else {
            IKXLogConfig::Printf("KXUpdatesService: Has new version:%s",
                                 build->GetVersion().c_str());
            // A skipped version is only logged, and no window opens.
            if (build->IsSkipped())
                IKXLogConfig::Printf("KXUpdatesService: IS skip this new version!");
            else
                BeginUpdatesWnd(build);
        }
    }
    IKXLogConfig::Printf("KXUpdatesService: Auto check update end!");
}

void KXUpdatesService::SaveCheckDate()
{
    auto settings = IKXAppSettings::Shared();
    // Stored as Unix seconds as a 64-bit value, which IsCheckDue reads back; Save writes it out at
    // once.
    settings->SetValueInt64(IKXDateTime::Now()->GetUnixTime(), LastCheckUpdateDateKey);
    settings->Save();
}

} // namespace Kolvex
