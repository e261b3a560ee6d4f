/*
 * Unit tests for IKXData buffers, the base64 codec and the crypto helper, run as Qt Test slots.
 * Data-driven slots pair a *_data table with a slot that fetches its columns. Helpers build a
 * fresh ten-byte buffer for each row and turn any result, including a null pointer, into a
 * QByteArray for comparison. Some checks read debug output through KXDebugCapture, and one changes
 * the allocator's perturb setting and resets it before moving on.
 */
#include "IKXBase64Codec.h"
#include "IKXCrypto.h"
#include "IKXData.h"
#include "IKXError.h"
#include "KXDebugCapture.h"
#include "TempTree.h"
#include "TestMain.h"

#include <malloc.h>

using namespace Kolvex;

namespace {
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

QByteArray bytesOf(const std::shared_ptr<const IKXData>& data)
{
    return data ? QByteArray::fromStdString(data->ToString()) : QByteArray("<none>");
}

// Returns a new buffer holding bytes 0 through 9, so each row starts from the same unshared data.
std::shared_ptr<IKXData> tenBytes()
{
    const uint8_t bytes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    return IKXData::MallocData(bytes, 10);
}
} // namespace

class TestKXData : public QObject
{
    Q_OBJECT
private slots:
    void ranges_data()
    {
        QTest::addColumn<int>("kind"); // 0 SubData, 1 RightData, 2 LeftData
        // For SubData, a is the start and n the length; RightData takes a as the start of the tail
        // and LeftData takes it as a count, and both ignore n.
        QTest::addColumn<unsigned int>("a");
        QTest::addColumn<unsigned int>("n");
        QTest::addColumn<QByteArray>("expected");
        // Only two bytes lie past offset 8, so SubData(8, 5) clips to bytes 8 and 9 instead of
        // failing.
        QTest::newRow("sub clipped") << 0 << 8u << 5u << QByteArray("\x08\x09");
        // Starting at the length gives no object, while a zero length inside the buffer gives an
        // empty one.
        QTest::newRow("sub at end") << 0 << 10u << 1u << QByteArray("<none>");
        QTest::newRow("sub zero length") << 0 << 4u << 0u << QByteArray("");
        QTest::newRow("right 3") << 1 << 3u << 0u << QByteArray("\x03\x04\x05\x06\x07\x08\x09");
        QTest::newRow("right at end") << 1 << 10u << 0u << QByteArray("<none>");
        // A count of 20 on ten bytes returns all ten; the explicit length is needed because the
        // literal starts with a zero byte.
        QTest::newRow("left beyond")
            << 2 << 20u << 0u << QByteArray("\0\1\2\3\4\5\6\7\x08\x09", 10);
    }

    void ranges()
    {
        QFETCH(int, kind);
        QFETCH(unsigned int, a);
        QFETCH(unsigned int, n);
        QFETCH(QByteArray, expected);
        auto data = tenBytes();
        // kind picks the method under test, and n is read only in the SubData branch.
        auto result = kind == 0   ? data->SubData(a, n)
                      : kind == 1 ? data->RightData(a)
                                  : data->LeftData(a);
        QCOMPARE(bytesOf(result), expected);
    }

    void emptyBuffersStayUsable()
    {
        auto empty = IKXData::MallocData(0u);
        QVERIFY(empty->Empty());
        // Any range of an empty buffer yields no object, yet the buffer can still be appended to
        // below.
        QVERIFY(!empty->SubData(0, 5));
        empty->AppendBytes(reinterpret_cast<const uint8_t*>("ab"), 2);
        QCOMPARE(bytesOf(empty), QByteArray("ab"));
        // A null source and a zero count are both ignored, so the two bytes appended before are
        // all that remain.
        empty->AppendBytes(nullptr, 4);
        empty->AppendBytes(reinterpret_cast<const uint8_t*>("zz"), 0);
        QCOMPARE(bytesOf(empty), QByteArray("ab"));

        // New memory is filled with a pattern, so bytes left unset show.
        mallopt(M_PERTURB, 0x5a);
        auto data = tenBytes();
        data->Resize(12);
        QCOMPARE(data->GetLength(), 12u);
        QCOMPARE(bytesOf(data->LeftData(3)), QByteArray("\0\1\2", 3));
        // Grown bytes read as zero, as a new buffer's do.
        QCOMPARE(bytesOf(data).right(2), QByteArray(2, '\0'));
        // A released block is an empty buffer, not a dead object.
        data->Resize(0);
        QVERIFY(data->Empty());
        data->AppendBytes(reinterpret_cast<const uint8_t*>("xy"), 2);
        QCOMPARE(bytesOf(data), QByteArray("xy"));
        data->Resize(0);
        // Growing after a release also gives zeros, not bytes left over from the released block.
        data->Resize(3);
        QCOMPARE(bytesOf(data), QByteArray(3, '\0'));
        // Restores the default so later tests allocate without the pattern.
        mallopt(M_PERTURB, 0);

        // Copy gives a separate object with equal bytes.
        auto copy = data->Copy();
        QVERIFY(copy.get() != data.get());
        QCOMPARE(bytesOf(copy), bytesOf(data));
    }

    // The source lies in the block that the append grows (and may move).
    void appendToItself()
    {
        QByteArray text;
        for (int i = 0; i < 64; ++i)
            text += char('A' + i % 26);
        auto data = IKXData::MallocData(reinterpret_cast<const uint8_t*>(text.constData()), 64);
        auto blocker = IKXData::MallocData(64u); // no room to grow in place
        // Both appends read from data's own block, and the expected text shows each source is read
        // as it was before growing: 64 bytes become 128, then the 20 bytes from offset 10 make
        // 148.
        data->AppendData(*data);
        QCOMPARE(bytesOf(data), text + text);
        data->AppendBytes(data->GetBytes() + 10, 20);
        QCOMPARE(bytesOf(data), text + text + text.mid(10, 20));
    }

    void appendPastTheLengthLimitIsRefused()
    {
        // Collects debug output so the refusal message can be checked after the call.
        KXDebugCapture capture;
        auto data = IKXData::MallocData(reinterpret_cast<const uint8_t*>("abc"), 3);
        const uint8_t source[4] = {};
        // The sum wraps to 2 in 32 bits; the bytes behind `source` must never be read.
        data->AppendBytes(source, IKXData::KXMaxDataSize);
        // The refused append leaves the three original bytes untouched.
        QCOMPARE(bytesOf(data), QByteArray("abc"));
        QVERIFY(capture.contains("Failed to append data"));
    }

    void filesInAndOut()
    {
        TempTree tree;
        QVERIFY(tree.isValid());
        // A missing file still gives an object, only an empty one, and so does a file of zero
        // bytes.
        auto missing = IKXData::MallocData(tree.path("missing").toStdString());
        QVERIFY(missing);
        QCOMPARE(missing->GetLength(), 0u);
        auto empty = IKXData::MallocData(tree.file("empty").toStdString());
        QCOMPARE(empty->GetLength(), 0u);

        const std::string path = tree.path("out.bin").toStdString();
        // The embedded zero byte checks that saving and reading back keep all three bytes rather
        // than stopping at a terminator.
        auto data = IKXData::MallocDataFromUTF8String(std::string("a\0b", 3));
        QVERIFY(data->SaveToFile(path)->Succeed());
        QCOMPARE(bytesOf(IKXData::MallocData(path)), QByteArray("a\0b", 3));

        const std::string nowhere = tree.path("no/such/folder/x").toStdString();
        // SaveToFile reports through an IKXError with code -1, title "Error" and a text naming the
        // path.
        auto failed = data->SaveToFile(nowhere);
        QCOMPARE(failed->GetCode(), -1);
        QCOMPARE(b(failed->GetTitle()), "Error");
        QCOMPARE(b(failed->GetText()), b("Failed to create file " + nowhere));
    }

    void failedWriteIsNotSuccess()
    {
        // The device opens fine and refuses every byte, as a full disk does.
        auto data = IKXData::MallocData(70000u);
        // On Linux, writes to /dev/full fail for lack of space, so the failure must come from the
        // write and not from opening.
        auto result = data->SaveToFile("/dev/full");
        QVERIFY(!result->Succeed());
        QCOMPARE(b(result->GetText()), "Failed to write file /dev/full");
    }

    void base64_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one") << QByteArray("A") << QByteArray("QQ==");
        QTest::newRow("two") << QByteArray("AB") << QByteArray("QUI=");
        QTest::newRow("three") << QByteArray("ABC") << QByteArray("QUJD");
        QTest::newRow("binary") << QByteArray("\x00\xFF", 2) << QByteArray("AP8=");
        QTest::newRow("all bytes") << [] {
            QByteArray all;
            for (int i = 0; i < 256; ++i)
                all += char(i);
            return all;
        }() << QByteArray();
    }

    void base64()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        const std::string encoded = IKXBase64Codec::Encode(bytes.toStdString());
        // The "all bytes" row has no literal text, so only the match with Qt's own encoder below
        // applies to it; the empty row still compares because its bytes are empty too.
        if (!text.isEmpty() || bytes.isEmpty())
            QCOMPARE(b(encoded), text);
        QCOMPARE(b(encoded), bytes.toBase64());
        QCOMPARE(b(IKXBase64Codec::Decode(encoded)), bytes);

        // Repeats the round trip through the IKXData overloads of Encode and Decode.
        auto data = IKXData::MallocDataFromUTF8String(bytes.toStdString());
        QCOMPARE(bytesOf(IKXBase64Codec::Decode(IKXBase64Codec::Encode(data))), bytes);
    }

    void invalidBase64GivesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("logged");
        // Each row names a message the decoder must log, and every one of these inputs must make
        // Decode return an empty string.
        QTest::newRow("length") << QByteArray("QUJ") << "Size not divisible by 4 (QUJ)";
        QTest::newRow("three pads") << QByteArray("Q===") << "Found more than 2 padding signs";
        QTest::newRow("bad character") << QByteArray("QU*D") << "Invalid character";
        // The bad character sits in the second group of four, so checking must continue past a
        // valid first group.
        QTest::newRow("bad in later group") << QByteArray("QUJDQU\nD") << "Invalid character";
        QTest::newRow("inner padding") << QByteArray("QQ=A") << "Invalid character";
        QTest::newRow("padding mid text") << QByteArray("QQ==QUJD") << "Invalid character";
    }

    void invalidBase64GivesNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, logged);
        KXDebugCapture capture;
        QCOMPARE(b(IKXBase64Codec::Decode(text.toStdString())), QByteArray());
        // On failure, the captured pieces are printed joined by "|" to show what was logged
        // instead.
        QVERIFY2(capture.contains(logged), qPrintable(capture.pieces().join("|")));
    }

    void xorIsItsOwnInverse()
    {
        auto crypto = IKXCrypto::MallocCryto("k");
        const std::string plain("secret\0text", 11);
        // Encrypting with "key" must change the text but not its length, including the part past
        // the embedded zero byte.
        const std::string hidden = crypto->Encrypt(plain, "key");
        QVERIFY(hidden != plain);
        QCOMPARE(hidden.size(), plain.size());
        QCOMPARE(b(crypto->Decrypt(hidden, "key")), b(plain));
        // Encrypting twice with the same key gives the plain text back, so Encrypt also serves as
        // its own inverse.
        QCOMPARE(b(crypto->Encrypt(crypto->Encrypt(plain, "x"), "x")), b(plain));

        auto data = IKXData::MallocDataFromUTF8String(plain);
        QCOMPARE(bytesOf(crypto->Decrypt(crypto->Encrypt(data, "key"), "key")), b(plain));
        // Encrypting an empty buffer gives no object.
        QVERIFY(!crypto->Encrypt(IKXData::MallocData(0u), "key"));
    }
};

TESSARO_TEST_MAIN(TestKXData)
#include "tst_KXData.moc"
