/*
 * Tests for the file storage class: which operations each open mode allows, how the position
 * moves, how ranges are checked, and how truncation and very large files behave. init gives every
 * slot a new QTemporaryDir, and makeFile fills files inside it. Results are compared as raw bytes
 * through bytesOf and as error text through textOf. Modes are passed as plain ints: 0 for read, 1
 * for write, 2 for read-write and 7 for a value outside these.
 */
#include "IKXData.h"
#include "IKXError.h"
#include "IKXStorage.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Kolvex;

namespace {

// Picks the call that modeAndOperation makes; it is passed as an int column.
enum Operation { Read, ReadToEnd, Write, SeekTo, Truncate };

QByteArray bytesOf(const std::shared_ptr<const IKXData>& data)
{
    return data ? QByteArray(reinterpret_cast<const char*>(data->GetBytes()), data->GetLength())
                : QByteArray("<none>");
}

std::shared_ptr<const IKXData> dataOf(const QByteArray& bytes)
{
    return IKXData::MallocData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               unsigned(bytes.size()));
}

QString textOf(const std::shared_ptr<const IKXError>& error)
{
    return error ? QString::fromStdString(error->GetText()) : QString("<none>");
}

// i*7 alone would repeat every 256 bytes; the i/251 term shifts the pattern, so in the large rows
// bytes read from a wrong offset differ from the expected ones.
QByteArray counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

class TestKXStorage : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;

    // Returns an empty path when the file cannot be written in full.
    QString makeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Qt Test runs init before each slot, so every slot starts with a new, empty folder.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void modeAndOperation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("expected");
        const QString ok = "Operation was succeed";
        const QString closed = "The storage doesn't opened.";
        const QList<QPair<const char*, int>> operations = {{"read", Read},
                                                           {"read to end", ReadToEnd},
                                                           {"write", Write},
                                                           {"seek", SeekTo},
                                                           {"trunc", Truncate}};
        // Each list gives the expected text for each operation, in the order of operations above.
        const QStringList readMode = {ok, ok, "The storage is unwritable.", ok,
                                      "The storage is untrunced."};
        const QStringList writeMode = {"The storage is unreadable.", "The storage is unreadable.",
                                       ok, "The storage is unreadable.",
                                       "The storage is untrunced."};
        const QStringList readWriteMode = {ok, ok, ok, ok, ok};
        // Mode 7 reports the storage as not opened, except for truncation, which gives its own
        // text in every mode but read-write.
        const QStringList otherMode = {closed, closed, closed, closed, "The storage is untrunced."};
        // Read mode on a missing file reports not opened for read and seek, yet keeps the mode's
        // own text for write and truncate.
        const QStringList missingRead = {closed, closed, "The storage is unwritable.", closed,
                                         "The storage is untrunced."};
        for (int i = 0; i < operations.size(); ++i) {
            const char* name = operations[i].first;
            const int op = operations[i].second;
            QTest::addRow("read, %s", name) << 0 << true << op << readMode[i];
            QTest::addRow("write, %s", name) << 1 << true << op << writeMode[i];
            QTest::addRow("read-write, %s", name) << 2 << true << op << readWriteMode[i];
            QTest::addRow("read, missing file, %s", name) << 0 << false << op << missingRead[i];
            QTest::addRow("other mode, %s", name) << 7 << true << op << otherMode[i];
        }
    }

    void modeAndOperation()
    {
        QFETCH(int, mode);
        QFETCH(bool, exists);
        QFETCH(int, operation);
        QFETCH(QString, expected);
        const QString path = exists ? makeFile("f", "0123456789") : dir->filePath("missing");
        auto storage = IKXStorage::MallocStorage(path.toStdString(), KXStorageMode(mode));
        std::shared_ptr<const IKXError> error;
        switch (operation) {
        case Read:
            storage->ReadData(4u, &error);
            break;
        case ReadToEnd:
            storage->ReadDataToEnd(&error);
            break;
        case Write:
            error = storage->WriteData("ab", 2);
            break;
        case SeekTo:
            error = storage->Seek(3);
            break;
        case Truncate:
            error = storage->Trunc(4);
            break;
        }
        QCOMPARE(textOf(error), expected);
        // Only read mode on a missing file leaves the storage not good; mode 7 on an existing file
        // still counts as good.
        QCOMPARE(storage->IsGood(), exists || mode != 0);
    }

    void writeModeEmptiesAndCountsThePosition()
    {
        const QString path = makeFile("f", "old content");
        auto storage = IKXStorage::MallocStorage(path.toStdString(), KXStorageModeWrite);
        QVERIFY(storage->WriteData(dataOf("abc"))->Succeed());
        // Write mode empties the old content, so size and position are both 3 after writing "abc".
        QCOMPARE(storage->GetSize(), 3);
        QCOMPARE(storage->Tell(), 3);
        // Flushes before the file is read through another handle.
        storage->Flush();
        QCOMPARE(readFile(path), QByteArray("abc"));
        // A raw null pointer and an empty shared pointer give different errors.
        QCOMPARE(textOf(storage->WriteData(static_cast<const IKXData*>(nullptr))),
                 QString("Can't write empty data to storage."));
        QCOMPARE(storage->WriteData(std::shared_ptr<const IKXData>())->GetTitle(),
                 std::string("Invalid parameter"));
    }

    void readWriteAppendsWhereverItStands()
    {
        const QString path = makeFile("f", "old");
        auto storage = IKXStorage::MallocStorage(path.toStdString(), KXStorageModeReadWrite);
        QVERIFY(storage->Seek(0)->Succeed());
        // In read-write mode the write goes to the end even after Seek(0), so the file reads
        // "oldnew".
        QVERIFY(storage->WriteData("new", 3)->Succeed());
        std::shared_ptr<const IKXError> error;
        QCOMPARE(bytesOf(storage->ReadData(uint64_t(0), 6, &error)), QByteArray("oldnew"));
        QVERIFY(error->Succeed());
    }

    void positionsAndRanges()
    {
        const QByteArray content = counting(100);
        auto storage =
            IKXStorage::MallocStorage(makeFile("f", content).toStdString(), KXStorageModeRead);
        QVERIFY(storage->Seek(40)->Succeed());
        // Valid positions run from 0 to 99, so 100 fails and the position stays at 40.
        QCOMPARE(textOf(storage->Seek(100)), QString("100 Out of data range(0 - 100)"));
        QCOMPARE(storage->Tell(), 40);
        std::shared_ptr<const IKXError> error;
        // Asking for 100 bytes from 90 returns the 10 that exist and moves the position to 100.
        QCOMPARE(bytesOf(storage->ReadData(uint64_t(90), 100, &error)), content.mid(90));
        QVERIFY(error->Succeed());
        QCOMPARE(storage->Tell(), 100);
        QCOMPARE(bytesOf(storage->ReadDataToEnd(uint64_t(95), &error)), content.mid(95));
        QVERIFY(storage->ReadData(uint64_t(100), 1, &error) == nullptr);
        QCOMPARE(textOf(error), QString("100 Out of data range(0 - 100)"));
        QCOMPARE(storage->GetSize(), 100);

        auto empty = IKXStorage::MallocStorage(makeFile("e", "").toStdString(), KXStorageModeRead);
        // An empty file has no position to seek to, not even 0.
        QCOMPARE(textOf(empty->Seek(0)), QString("0 Out of data range(0 - 0)"));
    }

    void truncation_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("length");
        QTest::newRow("to zero") << 3000 << 0;
        QTest::newRow("grow") << 3000 << 5000;
        QTest::newRow("same") << 3000 << 3000;
        QTest::newRow("shrink small") << 3000 << 1000;
        QTest::newRow("shrink to 1 MiB") << 2 * 1048576 << 1048576;
        QTest::newRow("shrink to 1 MiB + 1") << 2 * 1048576 << 1048577;
    }

    // Shrinking cuts the file where it is: a second link to it sees the new length, and no
    // temporary copy is needed, so a temporary folder that is not there does no harm.
    void truncation()
    {
        QFETCH(int, initial);
        QFETCH(int, length);
        const QByteArray content = counting(initial);
        const QString path = makeFile("f", content);
        const QString second = dir->filePath("second link");
        // A hard link to the same file shows whether the file was cut in place.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()),
                 0);
        const QByteArray tmp = qgetenv("TMPDIR");
        // TMPDIR points at a folder that does not exist while Trunc runs, and is restored right
        // after.
        qputenv("TMPDIR", QFile::encodeName(dir->filePath("no such folder")));
        auto storage = IKXStorage::MallocStorage(path.toStdString(), KXStorageModeReadWrite);
        const auto error = storage->Trunc(uint64_t(length));
        qputenv("TMPDIR", tmp);
        QVERIFY2(error->Succeed(), qPrintable(textOf(error)));
        // Shrinking keeps the front of the file and growing pads it with zeros, so 3000 to 5000
        // adds 2000 zero bytes.
        const QByteArray expected =
            length <= initial ? content.left(length) : content + QByteArray(length - initial, '\0');
        QCOMPARE(storage->GetSize(), length);
        if (length != 0)
            QCOMPARE(readFile(second), expected); // 0 recreates the file in its place
        // The next write lands at the new end.
        QVERIFY(storage->WriteData("+", 1)->Succeed());
        storage->Flush();
        QCOMPARE(readFile(path), expected + "+");
        if (length > 0) {
            std::shared_ptr<const IKXError> readError;
            QCOMPARE(bytesOf(storage->ReadData(uint64_t(0), 5, &readError)), expected.left(5));
        }
    }

    void failedGrowthIsReported()
    {
        if (::access("/dev/full", W_OK) != 0)
            QSKIP("no /dev/full");
        // /dev/full opens for read-write, but growing it needs a write, and that write fails.
        auto storage = IKXStorage::MallocStorage("/dev/full", KXStorageModeReadWrite);
        QVERIFY(storage->IsGood());
        QCOMPARE(textOf(storage->Trunc(100000)), QString("Writing data to storage error."));
    }

    // 4 GiB and more cannot be counted in 32 bits: refused, not cut to the low part.
    void readToEndOfFourGibibytesIsRefused()
    {
        const QString path = makeFile("big", "");
        // A sparse file that reaches 10 bytes past 4 GiB.
        QVERIFY(QFile::resize(path, (qint64(1) << 32) + 10));
        auto storage = IKXStorage::MallocStorage(path.toStdString(), KXStorageModeRead);
        std::shared_ptr<const IKXError> error;
        // From 0 or from 10, more than 4 GiB remain, so both reads are refused.
        QVERIFY(storage->ReadDataToEnd(&error) == nullptr);
        QCOMPARE(textOf(error), QString("Read error occurred."));
        QVERIFY(storage->ReadDataToEnd(uint64_t(10), &error) == nullptr);
        QCOMPARE(textOf(error), QString("Read error occurred."));
        // From 2^32 only the last 10 bytes remain, and all of them are zero.
        QCOMPARE(bytesOf(storage->ReadDataToEnd(uint64_t(1) << 32, &error)), QByteArray(10, '\0'));
        QVERIFY(error->Succeed());
    }
};

TESSARO_TEST_MAIN(TestKXStorage)
#include "tst_KXStorage.moc"
