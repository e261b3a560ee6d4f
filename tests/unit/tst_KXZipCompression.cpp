/*
 * Tests for compressing and decompressing a zlib stream in memory, and for the file versions that
 * run on a worker and report through callbacks. Helpers convert between QByteArray and IKXData,
 * make seeded random bytes so that a failing row can be repeated, and compress with the code under
 * test. The round trips cover sizes just below, at and just above 16384 bytes at levels 0, 1, -1
 * and 9. Other slots check the output limit, broken streams, null input and the file versions. One
 * slot runs this program again as a child, through runChild, to measure peak memory while a small
 * stream that would grow huge is refused.
 */
#include "IKXData.h"
#include "IKXError.h"
#include "IKXZipCompression.h"
#include "TestMain.h"
#include "ZipOutcome.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>

using namespace Kolvex;

namespace {

std::shared_ptr<const IKXData> dataOf(const QByteArray& bytes)
{
    // The size is cast to unsigned, so the helper only fits inputs below 4 GiB.
    return IKXData::MallocData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               unsigned(bytes.size()));
}

QByteArray bytesOf(const std::shared_ptr<const IKXData>& data)
{
    return QByteArray(reinterpret_cast<const char*>(data->GetBytes()), data->GetLength());
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The same seed always gives the same bytes, so every row is repeatable.
    QRandomGenerator generator(seed);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray compressed(const QByteArray& bytes, int level)
{
    std::shared_ptr<const IKXError> error;
    const auto result = IKXZipCompression::CompressData(dataOf(bytes), level, &error);
    // An empty array means failure: every successful stream has a header and a check sum, so it is
    // never empty.
    return result ? bytesOf(result) : QByteArray();
}

} // namespace

class TestKXZipCompression : public QObject
{
    Q_OBJECT
private slots:
    void roundTrips_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("level");
        // Seven inputs times four levels give 28 rows; -1 is zlib's default level and 0 stores
        // without compressing.
        const QList<QPair<const char*, QByteArray>> inputs = {
            {"empty", QByteArray()},
            {"one byte", QByteArray("x")},
            {"16383 random", randomBytes(16383, 1)},
            {"16384 random", randomBytes(16384, 2)},
            {"16385 random", randomBytes(16385, 3)},
            {"1 MiB zeros", QByteArray(1 << 20, '\0')},
            {"1 MiB random", randomBytes(1 << 20, 4)},
        };
        for (const auto& [name, bytes] : inputs) {
            for (const int level : {0, 1, -1, 9})
                QTest::addRow("%s, level %d", name, level) << bytes << level;
        }
    }

    void roundTrips()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, level);
        const QByteArray stream = compressed(input, level);
        QVERIFY(stream.size() >= 6); // header and check sum, an empty input too
        std::shared_ptr<const IKXError> error;
        // The error pointer must stay null on success, which the check below confirms.
        const auto back = IKXZipCompression::UncompressData(dataOf(stream), &error);
        QVERIFY2(back, error ? error->GetText().c_str() : "");
        QVERIFY(!error);
        QCOMPARE(bytesOf(back), input);
    }

    // Streams where an output block fills just as an input block runs out: the next input
    // block must carry on, not end in a buffer error. A run of zeros shifts where the stored
    // random bytes after it fall against the block edges.
    void outputFillsAtAnInputBlockEdge()
    {
        const QByteArray tail = randomBytes(40000, 5);
        for (const int level : {1, 9}) {
            // 600 shifts at each of two levels give 1200 round trips, moving where the
            // incompressible tail falls against the block edges.
            for (int zeros = 16384; zeros < 16384 + 600; ++zeros) {
                const QByteArray input = QByteArray(zeros, '\0') + tail;
                std::shared_ptr<const IKXError> error;
                const auto back =
                    IKXZipCompression::UncompressData(dataOf(compressed(input, level)), &error);
                QVERIFY2(back, qPrintable(QString("level %1, %2 zeros: %3")
                                              .arg(level)
                                              .arg(zeros)
                                              .arg(error ? error->GetText().c_str() : "")));
                QCOMPARE(bytesOf(back), input);
            }
        }
    }

    void outputLimit_data()
    {
        QTest::addColumn<unsigned int>("limit");
        QTest::addColumn<bool>("fits");
        QTest::newRow("exactly the output") << 100000u << true;
        // The input is 100000 random bytes, so a limit of exactly 100000 is enough and 99999 is
        // not; a limit of 0 also refuses, so 0 does not mean "no limit".
        QTest::newRow("one byte short") << 99999u << false;
        QTest::newRow("nothing") << 0u << false;
    }

    void outputLimit()
    {
        QFETCH(unsigned int, limit);
        QFETCH(bool, fits);
        const QByteArray input = randomBytes(100000, 6);
        std::shared_ptr<const IKXError> error;
        const auto back =
            IKXZipCompression::UncompressData(dataOf(compressed(input, 9)), &error, limit);
        QCOMPARE(bool(back), fits);
        if (fits) {
            QCOMPARE(bytesOf(back), input);
        } else {
            // The refusal text names the limit, e.g. "The data is too big(more than 99999 bytes)."
            QCOMPARE(QByteArray::fromStdString(error->GetText()),
                     "The data is too big(more than " + QByteArray::number(limit) + " bytes).");
        }
    }

    // A small stream that stands for a huge output stops at the limit before the output is
    // made: the memory of a process that inflates it stays far below the output's size.
    void inflatingStopsAtTheLimit()
    {
        // 384 MiB of zeros compresses to a small stream, and the child inflates it with a 1 MiB
        // limit.
        const qsizetype outputSize = qsizetype(384) << 20;
        const QByteArray bomb = compressed(QByteArray(outputSize, '\0'), 1);
        QVERIFY(!bomb.isEmpty());
        QTemporaryDir folder;
        QFile file(folder.filePath("bomb"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bomb) == bomb.size());
        file.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child is this same program; the variable names the stream file and makes it run
        // runChild.
        environment.insert("KX_INFLATE_CHILD", file.fileName());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
        QCOMPARE(answer.size(), 2);
        QCOMPARE(answer[0], QByteArray("refused"));
        const qint64 peakKiB = answer[1].toLongLong();
        // 384 MiB is 393216 KiB, so the child's peak must stay below 196608 KiB; a peak of 0 means
        // it could not be read and fails too.
        QVERIFY2(peakKiB > 0 && peakKiB < (outputSize >> 10) / 2, answer[1].constData());
    }

    void brokenStreamsFail_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("expected");
        const QByteArray small = compressed("hello hello hello", 9);
        const QByteArray large = compressed(randomBytes(100000, 6), 1);
        // The large stream is cut after 16384 bytes.
        QTest::newRow("cut between calls") << large.left(16384) << "Inflate error 0, ";
        QTest::newRow("cut in the check sum")
            << small.left(small.size() - 3) << "Inflate error 0, ";
        // Text without a zlib header gives zlib's data error, -3; the cut and empty streams give
        // 0, as no call failed but the stream never reached its end.
        QTest::newRow("not zlib") << QByteArray("plain text, no header") << "Inflate error -3, ";
        QTest::newRow("empty") << QByteArray() << "Inflate error 0, ";
    }

    void brokenStreamsFail()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, expected);
        std::shared_ptr<const IKXError> error;
        QVERIFY(!IKXZipCompression::UncompressData(dataOf(stream), &error));
        QVERIFY(error);
        // Every broken stream is reported with code -1; the zlib code appears only in the text.
        QCOMPARE(error->GetCode(), -1);
        QVERIFY2(QString::fromStdString(error->GetText()).startsWith(expected),
                 error->GetText().c_str());
    }

    void nullDataIsAnError()
    {
        std::shared_ptr<const IKXError> error;
        QVERIFY(!IKXZipCompression::CompressData(nullptr, 1, &error));
        QVERIFY(error && error->GetCode() == -1);
        error.reset();
        QVERIFY(!IKXZipCompression::UncompressData(nullptr, &error));
        QVERIFY(error && error->GetCode() == -1);
        // A null error pointer is accepted: the call simply fails.
        QVERIFY(!IKXZipCompression::UncompressData(nullptr, nullptr));
    }

    void largeFileRoundTripOnTheWorker()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath("in"), packed = dir.filePath("packed"),
                      out = dir.filePath("out");
        // 100000 random bytes followed by 200000 repeated bytes, so one file holds data that does
        // not compress and data that does.
        const QByteArray content = randomBytes(100000, 7) + QByteArray(200000, 'a');
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();

        ZipOutcome packing;
        IKXZipCompression::CompressLargeFile(in.toStdString(), packed.toStdString(), 9,
                                             packing.onProgress(), packing.onCompletion());
        QTRY_VERIFY(packing.finished());
        QVERIFY(packing.succeeded());
        // The completion runs on another thread, not on the one that made the call.
        QVERIFY(packing.completionThread() != std::this_thread::get_id());
        const QList<float> progress = packing.progress();
        QVERIFY(progress.size() > 1);
        QCOMPARE(progress.last(), 100.0f);
        // Progress never goes back and ends at exactly 100.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));

        ZipOutcome unpacking;
        // The progress callback may be null.
        IKXZipCompression::UnCompressLargeFile(packed.toStdString(), out.toStdString(), nullptr,
                                               unpacking.onCompletion());
        QTRY_VERIFY(unpacking.finished());
        QVERIFY(unpacking.succeeded());
        QFile back(out);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), content);
    }

    void missingInputLeavesTheOutputAlone()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing"), out = dir.filePath("out");
        QFile existing(out);
        QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("keep me") == 7);
        existing.close();
        for (const bool compress : {true, false}) {
            ZipOutcome outcome;
            if (compress)
                IKXZipCompression::CompressLargeFile(missing.toStdString(), out.toStdString(), 1,
                                                     nullptr, outcome.onCompletion());
            else
                IKXZipCompression::UnCompressLargeFile(missing.toStdString(), out.toStdString(),
                                                       nullptr, outcome.onCompletion());
            QTRY_VERIFY(outcome.finished());
            // Both directions report the missing input by its path.
            QCOMPARE(outcome.text(), QString("Can't open input file %1.").arg(missing));
            QVERIFY(existing.open(QIODevice::ReadOnly));
            // The output still holds "keep me", so it is not opened or truncated before the input
            // has been opened.
            QCOMPARE(existing.readAll(), QByteArray("keep me"));
            existing.close();
        }
    }

    void brokenFileFailsThroughTheCompletion()
    {
        QTemporaryDir dir;
        QFile in(dir.filePath("in"));
        QVERIFY(in.open(QIODevice::WriteOnly) &&
                in.write(compressed(randomBytes(50000, 8), 1).left(30000)) > 0);
        in.close();
        ZipOutcome outcome;
        IKXZipCompression::UnCompressLargeFile(in.fileName().toStdString(),
                                               dir.filePath("out").toStdString(), nullptr,
                                               outcome.onCompletion());
        QTRY_VERIFY(outcome.finished());
        QVERIFY(!outcome.succeeded());
        // The failure reaches the caller only through the completion text.
        QVERIFY(outcome.text().startsWith("Inflate error"));
    }
};

// Inflates the stream in the named file with a 1 MiB limit and tells the outcome and the
// process's peak memory in KiB.
int runChild(int, char**)
{
    const QString path = qEnvironmentVariable("KX_INFLATE_CHILD");
    // Without the variable this is no child run and nothing is done.
    if (path.isEmpty())
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray stream = file.readAll();
    std::shared_ptr<const IKXError> error;
    // The same 1 MiB limit for every child, far below the 384 MiB the parent's stream stands for.
    const auto back = IKXZipCompression::UncompressData(dataOf(stream), &error, 1u << 20);
    // The peak of this program's own memory: unlike the resource usage, not carried over from
    // the process that started it.
    QFile status("/proc/self/status");
    long peakKiB = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKiB = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    // Prints two fields, "refused" or "inflated" and the peak, which the parent splits on one
    // space.
    std::printf("%s %ld\n", back ? "inflated" : "refused", peakKiB);
    return 0;
}

// The child that inflatingStopsAtTheLimit starts is this same program, and its answer comes from
// runChild.
TESSARO_TEST_MAIN_WITH_CHILD(TestKXZipCompression, runChild)
#include "tst_KXZipCompression.moc"
