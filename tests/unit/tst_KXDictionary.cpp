/*
 * Unit tests for IKXDictionary, covering how a stored value is classified, how pair and rect
 * records and nested objects come back, and how getters answer keys holding the wrong kind of
 * value. Each row of the classification table carries a function that writes key "k", so a single
 * slot checks every kind. Dictionaries are built either empty or from JSON parsed by
 * IKXJsonReader.
 */
#include "IKXDictionary.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "TestMain.h"

using namespace Kolvex;

// Registers the store function type so QTest can hold it in a data column.
Q_DECLARE_METATYPE(std::function<void(IKXDictionary&)>)

namespace {
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

std::shared_ptr<IKXJsonValue> parse(const char* text)
{
    return IKXJsonReader::ReadJsonString(text, nullptr);
}
} // namespace

class TestDictionary : public QObject
{
    Q_OBJECT
private slots:
    void classification_data()
    {
        using Store = std::function<void(IKXDictionary&)>;
        QTest::addColumn<Store>("store");
        QTest::addColumn<int>("type");
        QTest::newRow("int") << Store([](IKXDictionary& d) { d.SetValueInt("k", 5); })
                             << KXDictionaryValueTypeInt;
        QTest::newRow("int64") << Store([](IKXDictionary& d) { d.SetValueInt64("k", 5000000000); })
                               << KXDictionaryValueTypeInt64;
        // A double with no fraction, such as 2.0, classifies as Int, while 2.5 stays Number.
        QTest::newRow("integral real")
            << Store([](IKXDictionary& d) { d.SetValueDouble("k", 2.0); })
            << KXDictionaryValueTypeInt;
        QTest::newRow("real") << Store([](IKXDictionary& d) { d.SetValueDouble("k", 2.5); })
                              << KXDictionaryValueTypeNumber;
        QTest::newRow("bool") << Store([](IKXDictionary& d) { d.SetValueBool("k", false); })
                              << KXDictionaryValueTypeBool;
        QTest::newRow("string") << Store([](IKXDictionary& d) { d.SetValueString("k", ""); })
                                << KXDictionaryValueTypeString;
        QTest::newRow("pair") << Store([](IKXDictionary& d) {
            d.SetPair("k", {1.5f, 2.0f});
        }) << KXDictionaryValueTypePair;
        QTest::newRow("rect") << Store([](IKXDictionary& d) {
            d.SetRect("k", {1, 2, 3, 4});
        }) << KXDictionaryValueTypeRect;
        // The kind of a nested object depends on its members: two members named a and b give None,
        // three or more give Dictionary, and a fourth member "h" holding an array still does not
        // make a rect.
        QTest::newRow("two other members")
            << Store([](IKXDictionary& d) { d.SetJsonValue("k", parse(R"({"a":1,"b":2})")); })
            << KXDictionaryValueTypeNone;
        QTest::newRow("three members")
            << Store([](IKXDictionary& d) { d.SetJsonValue("k", parse(R"({"x":1,"y":2,"w":3})")); })
            << KXDictionaryValueTypeDictionary;
        QTest::newRow("four, not a rect") << Store([](IKXDictionary& d) {
            d.SetJsonValue("k", parse(R"({"x":1,"y":2,"w":3,"h":[]})"));
        }) << KXDictionaryValueTypeDictionary;
        QTest::newRow("array") << Store([](IKXDictionary& d) {
            d.SetArray("k", {IKXJsonValue::JsonValueInt(1)});
        }) << KXDictionaryValueTypeArray;
        // An empty array reports None, the same as a missing key.
        QTest::newRow("empty array")
            << Store([](IKXDictionary& d) { d.SetArray("k", {}); }) << KXDictionaryValueTypeNone;
        QTest::newRow("nothing") << Store([](IKXDictionary&) {}) << KXDictionaryValueTypeNone;
    }

    void classification()
    {
        using Store = std::function<void(IKXDictionary&)>;
        QFETCH(Store, store);
        QFETCH(int, type);
        auto dictionary = IKXDictionary::MallocDictionary();
        store(*dictionary);
        QCOMPARE(dictionary->GetValueType("k"), type);
        // The empty key is absent in every row, so it reports None.
        QCOMPARE(dictionary->GetValueType(""), KXDictionaryValueTypeNone);
        // GetJsonValue returns an object only when the kind is Dictionary.
        QCOMPARE(bool(dictionary->GetJsonValue("k")), type == KXDictionaryValueTypeDictionary);
    }

    void recordsComeBack()
    {
        auto dictionary = IKXDictionary::MallocDictionary();
        QVERIFY(dictionary->GetAllKeys().empty());
        dictionary->SetPair("p", {1.5f, 2.0f});
        dictionary->SetRect("r", {1, 2, 3, 4});
        QCOMPARE(dictionary->GetPair("p"), std::make_pair(1.5f, 2.0f));
        const KXDictionaryRect rect = dictionary->GetRect("r");
        // Weighting the fields by powers of ten packs them into one number: 1 + 2*10 + 3*100 +
        // 4*1000 = 4321, so any swapped field changes the result.
        QCOMPARE(rect.x + rect.y * 10 + rect.w * 100 + rect.h * 1000, 4321.0f);
        // Reading a rect key as a pair gives zeros rather than part of the rect.
        QCOMPARE(dictionary->GetPair("r"), std::make_pair(0.0f, 0.0f));

        // A rect with "h" removed and stored back is a plain nested object.
        auto json = dictionary->ToJsonValue();
        auto nested = IKXDictionary::MallocDictionary(json->GetValue("r"));
        nested->RemoveKey("h");
        // Removing a key that is not there is harmless.
        nested->RemoveKey("missing");
        dictionary->SetJsonValue("r", nested->ToJsonValue());
        QCOMPARE(dictionary->GetValueType("r"), KXDictionaryValueTypeDictionary);
        QCOMPARE(dictionary->GetJsonValue("r")->GetValueInt("w"), 3);

        // What comes out is a copy.
        dictionary->GetJsonValue("r")->SetValueInt("w", 9);
        QCOMPARE(dictionary->GetJsonValue("r")->GetValueInt("w"), 3);
        auto copy = dictionary->Copy();
        copy->SetValueInt("only in copy", 1);
        QVERIFY(!dictionary->HasKey("only in copy"));
        // Keys come back in the order p, r even though r was stored a second time.
        QCOMPARE(dictionary->GetAllKeys(), std::vector<std::string>({"p", "r"}));
    }

    // Settings files are edited by hand: a member of the wrong kind reads as the default.
    void gettersNeverThrow()
    {
        auto dictionary = IKXDictionary::MallocDictionary(
            parse(R"({"s": "12", "a": [1], "o": {"x": 1}, "big": 1e300, "i": 7})"));
        for (const char* key : {"s", "a", "o", "missing", ""}) {
            // For a string, array, object, missing or empty key, every numeric and bool getter
            // gives zero or false, and "12" is not converted.
            QCOMPARE(dictionary->GetValueInt(key), 0);
            QCOMPARE(dictionary->GetValueInt64(key), int64_t(0));
            QCOMPARE(dictionary->GetValueBool(key), false);
            QCOMPARE(dictionary->GetValueFloat(key), 0.0f);
            QCOMPARE(dictionary->GetValueDouble(key), 0.0);
        }
        // 1e300 is too large for an int, so it reads as 0, while 7 reads exactly.
        QCOMPARE(dictionary->GetValueInt("big"), 0);
        QCOMPARE(dictionary->GetValueInt("i"), 7);
        // GetValueString does not turn a number into text.
        QCOMPARE(b(dictionary->GetValueString("i")), "");
        QCOMPARE(b(dictionary->GetValueString("s")), "12");
        QCOMPARE(dictionary->GetArray("a").size(), size_t(1));

        // A dictionary built from a JSON array behaves as one with no keys.
        auto notAnObject = IKXDictionary::MallocDictionary(parse("[1, 2]"));
        QVERIFY(!notAnObject->HasKey("k"));
        QCOMPARE(notAnObject->GetValueInt("k"), 0);
        QVERIFY(notAnObject->GetAllKeys().empty());
    }
};

TESSARO_TEST_MAIN(TestDictionary)
#include "tst_KXDictionary.moc"
