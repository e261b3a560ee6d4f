/*
 * Unit tests, run as Qt Test slots, for the JSON value type and its reader and writer. Values come
 * from the IKXJsonValue factories or from IKXJsonReader, are changed through keyed and indexed
 * setters, and are read back through typed getters, ToJsonString or a written file. A null value
 * becomes an object on its first keyed set and an array on its first append. Failed reads and
 * writes come back as an IKXError instead of an exception, while setters on the wrong kind still
 * throw. Each data-driven slot takes its rows from the matching _data slot.
 */
#include "IKXData.h"
#include "IKXError.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXJsonWriter.h"
#include "TempTree.h"
#include "TestMain.h"

using namespace Kolvex;

namespace {
// Wraps a std::string in a QByteArray so QCOMPARE can compare it with a literal and print both
// sides when they differ.
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Returns the parsed value, or an empty pointer after logging the reader's error text, so callers
// check the result with QVERIFY before using it.
std::shared_ptr<IKXJsonValue> parse(const char* text)
{
    std::shared_ptr<const IKXError> error;
    auto value = IKXJsonReader::ReadJsonString(text, &error);
    // The reader fills error whenever it returns no value, as the reading slot checks, so error is
    // read only on that path.
    if (!value)
        qWarning("%s", error->GetText().c_str());
    return value;
}
} // namespace

class TestJsonValue : public QObject
{
    Q_OBJECT
private slots:
    void nullBecomesObjectOrArray()
    {
        auto object = IKXJsonValue::JsonValueNull();
        // The first keyed set turns the null value into an object; from then on AppendValue
        // refuses and the size stays 1.
        object->SetValueInt("x", 1);
        QVERIFY(object->IsObject());
        QCOMPARE(object->GetSize(), 1u);
        QVERIFY(!object->AppendValue(IKXJsonValue::JsonValueInt(2)));
        QCOMPARE(object->GetSize(), 1u);

        auto array = IKXJsonValue::JsonValueNull();
        // Appending to a fresh null value makes it an array instead.
        QVERIFY(array->AppendValue(IKXJsonValue::JsonValueInt(1)));
        QVERIFY(array->AppendValue(IKXJsonValue::JsonValueString("two")));
        QVERIFY(array->IsArray());
        QCOMPARE(array->GetSize(), 2u);
        // Inserting at 0 puts the item in front; indices 5 and -1 lie outside the three items and,
        // although the call answers true, add nothing, as the printed text shows.
        QVERIFY(array->InsertValue(IKXJsonValue::JsonValueInt(0), 0));
        QVERIFY(array->InsertValue(IKXJsonValue::JsonValueInt(9), 5));
        QVERIFY(array->InsertValue(IKXJsonValue::JsonValueInt(9), -1));
        QCOMPARE(b(array->ToJsonString()), "[\n\t0,\n\t1,\n\t\"two\"\n]");
        QVERIFY(!array->AppendValue(static_cast<const IKXJsonValue*>(nullptr)));
        // An index outside the array gives a null JSON value rather than an empty pointer, so
        // calling IsNull on the result is valid.
        QVERIFY(array->GetArrayItem(5)->IsNull());
        QVERIFY(array->GetArrayItem(-1)->IsNull());
        QCOMPARE(array->GetArrayItem(1)->AsInt(), 1);
    }

    void everythingHandedOutIsACopy()
    {
        auto root = parse(R"({"inner": {"a": 1}, "list": [{"b": 2}]})");
        QVERIFY(root);
        // The copy is separate from root: setting 99 on it leaves the stored 1.
        auto inner = root->GetValue("inner")->Copy();
        inner->SetValueInt("a", 99);
        QCOMPARE(root->GetValue("inner")->GetValueInt("a"), 1);
        // SetValue stores inner as it is at this moment, so setting 5 afterwards does not reach
        // root, which keeps 99.
        root->SetValue("inner", inner);
        inner->SetValueInt("a", 5);
        QCOMPARE(root->GetValue("inner")->GetValueInt("a"), 99);
        // GetArrayObject gives the object at an index of an array member, and nothing past the end
        // or when the member is not an array.
        QCOMPARE(root->GetArrayObject("list", 0)->GetValueInt("b"), 2);
        QVERIFY(!root->GetArrayObject("list", 1));
        QVERIFY(!root->GetArrayObject("inner", 0));
        // Storing root under one of its own keys copies its current members, so "self" holds inner
        // with 99.
        root->SetValue("self", root.get());
        QCOMPARE(root->GetValue("self")->GetValue("inner")->GetValueInt("a"), 99);
    }

    void presenceOfMembers()
    {
        auto root = parse(R"({"n": null, "a": [], "o": {}, "f": false, "z": 0, "s": ""})");
        // A key counts as present only when its member holds something: null, an empty array and
        // an empty object count like a missing key, while false, 0 and "" count as present.
        for (const char* key : {"n", "a", "o", "missing"})
            QVERIFY2(!root->HasKey(key), key);
        for (const char* key : {"f", "z", "s"})
            QVERIFY2(root->HasKey(key), key);
        // GetValue differs from HasKey: it gives nothing for null or missing members but does
        // return the empty array.
        QVERIFY(!root->GetValue("n"));
        QVERIFY(!root->GetValue("missing"));
        QVERIFY(root->GetValue("a"));
        // operator[] agrees with HasKey here, false for the empty array and true for 0.
        QVERIFY(!(*root)["a"]);
        QVERIFY((*root)["z"]);
    }

    void dataMembers()
    {
        auto value = IKXJsonValue::JsonValueNull();
        value->SetData("d", IKXData::MallocDataFromUTF8String("ABC"));
        // Empty data is not stored, so its key never appears.
        value->SetData("none", IKXData::MallocData(0u));
        QVERIFY(!value->HasKey("none"));
        auto member = value->GetValue("d");
        // Data is a kind of its own, so the string getters give "" for it while GetData returns
        // the bytes.
        QVERIFY(member->IsData());
        QVERIFY(!member->IsString());
        QCOMPARE(b(member->AsString()), "");
        QCOMPARE(b(value->GetValueString("d")), "");
        QCOMPARE(b(value->GetData("d")->ToString()), "ABC");
        // In the JSON text the bytes are written as encoded text followed by the byte 0x7F.
        QVERIFY(b(value->ToJsonString()).contains("\"QUJD\x7F\""));

        // A string holding only 0x7F stays a plain string, and GetData gives nothing for it.
        value->SetValueString("del", "\x7F");
        QVERIFY(value->GetValue("del")->IsString());
        QVERIFY(!value->GetData("del"));
        // Wrapping empty data gives a null value, while one byte gives a data value.
        QVERIFY(IKXJsonValue::JsonValueData(IKXData::MallocData(0u))->IsNull());
        QVERIFY(IKXJsonValue::JsonValueData(IKXData::MallocDataFromUTF8String("x"))->IsData());
    }

    // Every key getter over every kind of member: the right kind converts, anything else gives
    // the default, and nothing throws, not even on a value that is not an object.
    void gettersOverWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArray>("expected"); // string|int|uint|int64|uint64|double|float|bool
        // Each expected value joins the eight results with '|'; it starts with '|' because the
        // string getter gives "" for anything but a string.
        QTest::newRow("int") << QByteArray("5") << QByteArray("|5|5|5|5|5|5|0");
        // -1 fits the signed getters, but the unsigned ones give 0 instead of wrapping to a large
        // number.
        QTest::newRow("negative") << QByteArray("-1") << QByteArray("|-1|0|-1|0|-1|-1|0");
        // A real with no fraction converts for every integer getter, while 2.5 below answers only
        // the double and float getters.
        QTest::newRow("integral real") << QByteArray("1.0") << QByteArray("|1|1|1|1|1|1|0");
        QTest::newRow("real") << QByteArray("2.5") << QByteArray("|0|0|0|0|2.5|2.5|0");
        QTest::newRow("string") << QByteArray("\"1\"") << QByteArray("1|0|0|0|0|0|0|0");
        QTest::newRow("bool") << QByteArray("true") << QByteArray("|0|0|0|0|0|0|1");
        // Only true and false are bools: the number 1 gives false from GetValueBool.
        QTest::newRow("number one is no bool") << QByteArray("1") << QByteArray("|1|1|1|1|1|1|0");
        QTest::newRow("array") << QByteArray("[1]") << QByteArray("|0|0|0|0|0|0|0");
        QTest::newRow("object") << QByteArray("{\"a\":1}") << QByteArray("|0|0|0|0|0|0|0");
        // 2^63 is one past the largest int64, so only the uint64 and real getters answer; 'g' with
        // 6 digits prints it as 9.22337e+18.
        QTest::newRow("2^63") << QByteArray("9223372036854775808")
                              << QByteArray("|0|0|0|9223372036854775808|9.22337e+18|9.22337e+18|0");
        // 2^64 written as a real fits no integer getter, not even uint64.
        QTest::newRow("2^64 real") << QByteArray("18446744073709551616.0")
                                   << QByteArray("|0|0|0|0|1.84467e+19|1.84467e+19|0");
    }

    void gettersOverWrongKinds()
    {
        QFETCH(QByteArray, member);
        QFETCH(QByteArray, expected);
        // Puts the member under key "k" of an object, for instance {"k": 2.5}.
        auto root = parse(("{\"k\": " + member + "}").constData());
        QVERIFY(root);
        // Builds the results in the same format as the rows; the 64-bit results are cast to qint64
        // and quint64 so the matching QByteArray::number overloads are chosen, and the float is
        // widened to double first.
        auto row = [](const IKXJsonValue& v, const std::string& k) {
            return b(v.GetValueString(k)) + "|" + QByteArray::number(v.GetValueInt(k)) + "|" +
                   QByteArray::number(v.GetValueUInt(k)) + "|" +
                   QByteArray::number(qint64(v.GetValueInt64(k))) + "|" +
                   QByteArray::number(quint64(v.GetValueUInt64(k))) + "|" +
                   QByteArray::number(v.GetValueDouble(k), 'g', 6) + "|" +
                   QByteArray::number(double(v.GetValueFloat(k)), 'g', 6) + "|" +
                   QByteArray::number(int(v.GetValueBool(k)));
        };
        QCOMPARE(row(*root, "k"), expected);
        // The same with an empty key on the member itself.
        auto self = parse(member.constData());
        QVERIFY(self);
        QCOMPARE(row(*self, ""), expected);
        // A value that is not an object answers every key with the default.
        QCOMPARE(row(*self, "k"), QByteArray("|0|0|0|0|0|0|0"));
        QVERIFY(!self->HasKey("k"));
        QVERIFY(!self->GetValue("k"));
        QVERIFY(!self->GetArrayObject("k", 0));
        // Member names come back only for an object, as in the {"a":1} row.
        QVERIFY(self->GetMemberNames().empty() || self->IsObject());
        QVERIFY(!self->GetData("k"));
    }

    void arrayCount_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<int>("count");
        // A single null or empty-object item counts 0 and two nulls count 2, while an empty array
        // or a scalar counts 0.
        QTest::newRow("[null]") << QByteArray("[null]") << 0;
        QTest::newRow("[{}]") << QByteArray("[{}]") << 0;
        QTest::newRow("[1]") << QByteArray("[1]") << 1;
        QTest::newRow("[null,null]") << QByteArray("[null,null]") << 2;
        QTest::newRow("[]") << QByteArray("[]") << 0;
        QTest::newRow("scalar") << QByteArray("3") << 0;
    }

    void arrayCount()
    {
        QFETCH(QByteArray, member);
        QFETCH(int, count);
        QCOMPARE(parse(("{\"k\": " + member + "}").constData())->GetArrayCount("k"), count);
    }

    void settersOnNonObjectsStillThrow()
    {
        auto array = parse("[1]");
        // Unlike the getters, a keyed set on an array throws, and so does AsInt on a string.
        QVERIFY_THROWS_EXCEPTION(std::exception, array->SetValueInt("k", 1));
        QVERIFY_THROWS_EXCEPTION(std::exception, parse("\"x\"")->AsInt());
    }

    void arraysAndSetArray()
    {
        auto value = IKXJsonValue::JsonValueNull();
        value->SetValueInt("keep", 1);
        // An empty vector leaves the existing member alone, so "keep" still reads 1.
        value->SetArray("keep", std::vector<std::shared_ptr<IKXJsonValue>>{});
        QCOMPARE(value->GetValueInt("keep"), 1);
        // The nullptr item is skipped, leaving two items.
        value->SetArray(
            "list", {IKXJsonValue::JsonValueInt(1), nullptr, IKXJsonValue::JsonValueBool(true)});
        QCOMPARE(value->GetArrayCount("list"), 2);
        QCOMPARE(b(value->GetMemberNames().front()), "keep");
        QCOMPARE(value->GetMembers().size(), size_t(2));
    }

    void reading()
    {
        std::shared_ptr<const IKXError> error;
        // A failed parse reports the title "parse json err", code -1 and some text.
        QVERIFY(!IKXJsonReader::ReadJsonString("{", &error));
        QCOMPARE(b(error->GetTitle()), "parse json err");
        QCOMPARE(error->GetCode(), -1);
        QVERIFY(!error->GetText().empty());

        // The reader accepts comments and trailing commas; error is still filled and reports
        // success, and the comma in [2,] adds no item.
        auto tolerant =
            IKXJsonReader::ReadJsonString("// note\n{\"a\": 1, /* x */ \"b\": [2,],}", &error);
        QVERIFY(tolerant);
        QVERIFY(error->Succeed());
        QCOMPARE(tolerant->GetArrayCount("b"), 1);

        // The update answer may be any JSON; reading keys of an array root must not throw.
        auto answer = IKXJsonReader::ReadJsonString("[1]", nullptr);
        // A nullptr error pointer is accepted, and an array root answers any key with 0 and "".
        QCOMPARE(answer->GetValueInt("code"), 0);
        QCOMPARE(b(answer->GetValueString("code")), "");

        TempTree tree;
        const std::string missing = tree.path("missing.json").toStdString();
        QVERIFY(!IKXJsonReader::ReadJsonFile(missing, &error));
        // A missing file fails before any parsing, and the message names the path.
        QCOMPARE(b(error->GetText()), b("Failed to open file " + missing));
        const std::string broken = tree.file("broken.json", "{\"a\":").toStdString();
        QVERIFY(!IKXJsonReader::ReadJsonFile(broken, &error));
        // Broken content read from a file carries its own title, unlike text.
        QCOMPARE(b(error->GetTitle()), "parse json file err");
        const std::string crlf = tree.file("crlf.json", "{\r\n\"a\": 2\r\n}\r\n").toStdString();
        QCOMPARE(IKXJsonReader::ReadJsonFile(crlf, nullptr)->GetValueInt("a"), 2);
    }

    // The parser throws past its nesting limit; a reader must turn that into its read error,
    // from text (update answers, cookie records) and from a file (the settings) alike.
    void deepNesting_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("close");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("readable");
        // 999 levels still read and 1001 fail, so the limit lies between them; the 100000 row
        // checks a file far past it.
        QTest::newRow("text, arrays at the limit")
            << false << QByteArray("[") << QByteArray("]") << 999 << true;
        QTest::newRow("text, arrays past the limit")
            << false << QByteArray("[") << QByteArray("]") << 1001 << false;
        QTest::newRow("text, objects past the limit")
            << false << QByteArray("{\"a\":") << QByteArray("}") << 1001 << false;
        QTest::newRow("file, objects past the limit")
            << true << QByteArray("{\"a\":") << QByteArray("}") << 1001 << false;
        QTest::newRow("file, arrays far past the limit")
            << true << QByteArray("[") << QByteArray("]") << 100000 << false;
    }
    void deepNesting()
    {
        QFETCH(bool, fromFile);
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, close);
        QFETCH(int, depth);
        QFETCH(bool, readable);
        // Builds the nesting around a single value; for depth 3 with arrays this is [[[1]]].
        const QByteArray text = open.repeated(depth) + "1" + close.repeated(depth);
        std::shared_ptr<const IKXError> error;
        std::shared_ptr<IKXJsonValue> value;
        TempTree tree;
        if (fromFile)
            value = IKXJsonReader::ReadJsonFile(tree.file("deep.json", text).toStdString(), &error);
        else
            value = IKXJsonReader::ReadJsonString(text.toStdString(), &error);
        // A value comes back exactly when the text is readable, and the error's Succeed agrees
        // with that.
        QCOMPARE(value != nullptr, readable);
        QCOMPARE(error->Succeed(), readable);
        if (!readable) {
            QCOMPARE(error->GetCode(), -1);
            // The title tells a file read apart from a text read.
            QCOMPARE(b(error->GetTitle()), fromFile ? "parse json file err" : "parse json err");
        }
    }

    void writing()
    {
        auto value = IKXJsonValue::JsonValueNull();
        value->SetValueString("b", "\xC3\xA9");
        // 0.1f widened to double prints as 0.10000000149011612, and "a" is printed before "b"
        // although "b" was set first.
        value->SetValueFloat("a", 0.1f);
        QCOMPARE(b(value->ToJsonString()),
                 "{\n\t\"a\" : 0.10000000149011612,\n\t\"b\" : \"\\u00e9\"\n}");
        // Writing an empty pointer gives an empty string.
        QCOMPARE(b(IKXJsonWriter::WriteJsonString(std::shared_ptr<const IKXJsonValue>())), "");

        TempTree tree;
        const std::string path = tree.path("out.json").toStdString();
        QVERIFY(IKXJsonWriter::WriteJsonFile(path, value)->Succeed());
        QCOMPARE(b(IKXJsonReader::ReadJsonFile(path, nullptr)->GetValueString("b")), "\xC3\xA9");

        auto none = IKXJsonWriter::WriteJsonFile(path, std::shared_ptr<const IKXJsonValue>());
        QCOMPARE(b(none->GetText()), "Json value is null.");
        // The folder "no" does not exist, so creating the file fails, and the message repeats the
        // path as given, printf directives included.
        const std::string odd = tree.path("no/%s%n/x.json").toStdString();
        QCOMPARE(b(value->WriteJsonFile(odd)->GetText()), b("Failed to creat json file " + odd));
    }

    void failedWriteIsNotSuccess()
    {
        auto value = IKXJsonValue::JsonValueNull();
        value->SetValueString("big", std::string(70000, 'x'));
        // /dev/full opens but refuses every write, so the failure comes at the writing step and
        // carries the write message, not the create message.
        auto result = value->WriteJsonFile("/dev/full");
        QVERIFY(!result->Succeed());
        QCOMPARE(b(result->GetText()), "Failed to write to json file.");
    }
};

TESSARO_TEST_MAIN(TestJsonValue)
#include "tst_KXJsonValue.moc"
