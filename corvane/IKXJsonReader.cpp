/*
 * Parses JSON text or a JSON file into a KXJsonValue, using the reader settings from
 * KXJsonValue::ReaderBuilder. Both entry points first set `*error` to success, then overwrite it
 * on failure. Each runs its parse inside parseGuarded, so a parser exception comes back as an
 * ordinary false result with the exception text as the message.
 */
#include "IKXJsonReader.h"

#include "IKXStringHelper.h"
#include "KXError.h"
#include "KXJsonValue.h"

#include <exception>
#include <fstream>

namespace Kolvex {

namespace {
// The parser throws instead of failing on some input (nesting deeper than its limit, say);
// such text is as unreadable as any other and must not end the program.
template <typename Parse> bool parseGuarded(Parse parse, Json::String& messages)
{
    try {
        return parse();
    } catch (const std::exception& exception) {
        // The exception's text replaces whatever messages the parser had gathered before it threw.
        messages = exception.what();
        return false;
    }
}
} // namespace

std::shared_ptr<IKXJsonValue> IKXJsonReader::ReadJsonString(std::string text,
                                                            std::shared_ptr<const IKXError>* error)
{
    // Success is stored first, so every return path leaves an object behind, including the one
    // that parses successfully.
    if (error)
        *error = KX_SUCCEED();
    // The unique_ptr owns the reader and frees it on every return, also after a caught exception.
    std::unique_ptr<Json::CharReader> reader(KXJsonValue::ReaderBuilder().newCharReader());
    Json::Value root;
    Json::String messages;
    // The same messages string is written by the parser inside the lambda and by parseGuarded on
    // an exception, so whichever happened last is what reaches the error.
    if (parseGuarded(
            [&] { return reader->parse(text.data(), text.data() + text.size(), &root, &messages); },
            messages))
        return std::make_shared<KXJsonValue>(std::move(root));
    if (error)
        *error = KX_ERROR(-1, "parse json err", "%s", messages.c_str());
    return nullptr;
}

std::shared_ptr<IKXJsonValue> IKXJsonReader::ReadJsonFile(std::string path,
                                                          std::shared_ptr<const IKXError>* error)
{
    if (error)
        *error = KX_SUCCEED();
    std::ifstream in(IKXStringHelper::ToCString(path));
    // A file that cannot be opened gets its own failure before any parsing is tried.
    if (!in.is_open()) {
        if (error)
            *error = KX_FAILED("Failed to open file %s", path.c_str());
        return nullptr;
    }
    Json::Value root;
    Json::String messages;
    if (parseGuarded(
            [&] {
                // parseFromStream reads the whole stream before parsing it.
                return Json::parseFromStream(KXJsonValue::ReaderBuilder(), in, &root, &messages);
            },
            messages))
        return std::make_shared<KXJsonValue>(std::move(root));
    if (error)
        *error = KX_ERROR(-1, "parse json file err", "%s", messages.c_str());
    return nullptr;
}

} // namespace Kolvex
