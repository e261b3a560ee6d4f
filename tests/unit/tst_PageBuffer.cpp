#include "ImageFile.h"
#include "PageBuffer.h"
#include "PageBytes.h"
#include "TempTree.h"
#include "TestMain.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

bool onAPage(const void* data)
{
    return reinterpret_cast<std::uintptr_t>(data) % PageBuffer::pageSize() == 0;
}

// Fills every byte with a pattern of its offset and reads it back: a buffer shorter than it says
// shows under the address sanitizer, and one shared with another as a changed byte.
bool holdsWhatIsWritten(char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i * 7 + 1);
    for (qsizetype i = 0; i < size; ++i)
        if (data[i] != char(i * 7 + 1))
            return false;
    return true;
}

} // namespace

class TestPageBuffer : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("a page less one") << qsizetype(4095);
        QTest::newRow("a page") << qsizetype(4096);
        QTest::newRow("a page and one") << qsizetype(4097);
        // Past glibc's threshold for a mapping of its own, where it puts a header first.
        QTest::newRow("the scan's block") << (qsizetype(1) << 20);
        QTest::newRow("a photo's bytes") << (qsizetype(7) << 20) + 13;
    }

    // Both forms start on a page and hold as many bytes as asked, each its own.
    void sizes()
    {
        QFETCH(qsizetype, size);
        PageBuffer buffer{size_t(size)};
        QVERIFY(onAPage(buffer.data()));
        QCOMPARE(buffer.size(), size_t(size));
        QVERIFY(holdsWhatIsWritten(buffer.data(), size));

        QByteArray bytes = PageBytes::of(size);
        QVERIFY(onAPage(bytes.constData()));
        QCOMPARE(bytes.size(), size);
        QVERIFY(holdsWhatIsWritten(bytes.data(), size));
        // A read that came short truncates: the start stays, and so do the bytes before it.
        bytes.truncate(size / 2 + 1);
        QVERIFY(onAPage(bytes.constData()));
        QCOMPARE(bytes.back(), char((size / 2) * 7 + 1));
        // Handed on, it is shared, not copied.
        const QByteArray shared = bytes;
        QCOMPARE(shared.constData(), bytes.constData());
    }

    void empty()
    {
        const PageBuffer none;
        QCOMPARE(none.data(), nullptr);
        QCOMPARE(none.size(), size_t(0));
        const PageBuffer zero(0);
        QCOMPARE(zero.data(), nullptr);
        QCOMPARE(zero.size(), size_t(0));
        const QByteArray bytes = PageBytes::of(0);
        QVERIFY(bytes.isEmpty());
        QVERIFY(!bytes.isNull());
    }

    void tooLarge()
    {
        // Sizes whose rounding to pages overflows are refused before any allocation.
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, PageBuffer(std::numeric_limits<size_t>::max()));
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                                 PageBuffer(std::numeric_limits<size_t>::max() - 1));
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                                 PageBytes::of(std::numeric_limits<qsizetype>::max() - 1));
    }

    // The memory goes with the buffer, never to two of them (the sanitizers see a double free
    // or a leak).
    void moves()
    {
        PageBuffer first(100000);
        std::memset(first.data(), 'a', first.size());
        const char* memory = first.data();

        PageBuffer second(std::move(first));
        QCOMPARE(second.data(), memory);
        QCOMPARE(second.size(), size_t(100000));
        QCOMPARE(first.data(), nullptr);
        QCOMPARE(first.size(), size_t(0));

        PageBuffer third(10);
        third = std::move(second);
        QCOMPARE(third.data(), memory);
        QCOMPARE(third.size(), size_t(100000));
        QCOMPARE(third.data()[99999], 'a');

        first = PageBuffer(5);
        QVERIFY(onAPage(first.data()));
    }

    // A picture's bytes go to the decoders as read, on a page: the read went there, and the
    // look for the file's end moved nothing (a copy of the whole file).
    void pictureBytesStartOnAPage_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("cap");
        const qint64 piece = ImageFile::readPieceBytes;
        QTest::newRow("small") << qint64(10) << qint64(10);
        QTest::newRow("more than one read") << piece * 2 + 5 << piece * 2 + 5;
        QTest::newRow("small, under a large cap") << qint64(10) << (qint64(512) << 20);
        QTest::newRow("more than one read, under a large cap")
            << piece * 2 + 5 << (qint64(512) << 20);
    }

    void pictureBytesStartOnAPage()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, cap);
        TempTree tree;
        const QString path = tree.fileOfSize(QStringLiteral("photo.jpg"), size, 'p');
        ImageFile file(path);
        const QByteArray bytes = file.readAll(cap);
        QCOMPARE(bytes.size(), size);
        QVERIFY(onAPage(bytes.constData()));
        QCOMPARE(bytes, QByteArray(size, 'p'));
        ImageFile again(path);
        QVERIFY(onAPage(again.readHead(size / 2 + 1).constData()));
    }
};

TESSARO_TEST_MAIN(TestPageBuffer)
#include "tst_PageBuffer.moc"
