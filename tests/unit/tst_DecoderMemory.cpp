#include "DecoderMemory.h"
#include "TestMain.h"

#include <QScopeGuard>

#include <chrono>
#include <future>

using namespace std::chrono_literals;

namespace {

using Taking = std::future<DecoderMemory::Share>;

Taking takeAside(DecoderMemory& memory, std::int64_t bytes,
                 const std::atomic_bool* cancelled = nullptr)
{
    return std::async(std::launch::async,
                      [&memory, bytes, cancelled] { return memory.take(bytes, cancelled); });
}

bool waitsFor(DecoderMemory& memory, int waiting)
{
    return QTest::qWaitFor([&] { return memory.waiting() == waiting; }, 10000);
}

} // namespace

class TestDecoderMemory : public QObject
{
    Q_OBJECT

private slots:
    void grantedWhenItFits_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("fits beside what is held") << qint64(60) << qint64(40) << true;
        QTest::newRow("more than is free waits") << qint64(60) << qint64(41) << false;
        QTest::newRow("more than the whole budget, nothing held")
            << qint64(0) << qint64(150) << true;
        QTest::newRow("more than the whole budget waits until nothing is held")
            << qint64(1) << qint64(150) << false;
        QTest::newRow("nothing to hold, all held") << qint64(100) << qint64(0) << true;
    }

    // A decode goes as soon as what it holds fits beside the others, and one larger than the
    // whole budget alone; otherwise it waits for the memory to be given back, and is not
    // refused.
    void grantedWhenItFits()
    {
        QFETCH(qint64, held);
        QFETCH(qint64, asked);
        QFETCH(bool, atOnce);
        DecoderMemory memory(100);
        DecoderMemory::Share first = memory.take(held);
        QVERIFY(first);
        Taking taking = takeAside(memory, asked);
        if (!atOnce) {
            QVERIFY(waitsFor(memory, 1));
            QCOMPARE(taking.wait_for(200ms), std::future_status::timeout);
            first = DecoderMemory::Share();
        }
        QCOMPARE(taking.wait_for(10s), std::future_status::ready);
        DecoderMemory::Share second = taking.get();
        QVERIFY(second);
        QCOMPARE(memory.heldBytes(), (atOnce ? held : 0) + asked);
        // One running alone keeps every other waiting until it ends.
        if (asked > 100) {
            Taking small = takeAside(memory, 1);
            QVERIFY(waitsFor(memory, 1));
            QCOMPARE(small.wait_for(200ms), std::future_status::timeout);
            second = DecoderMemory::Share();
            QCOMPARE(small.wait_for(10s), std::future_status::ready);
            QVERIFY(small.get());
        }
        first = DecoderMemory::Share();
        second = DecoderMemory::Share();
        QCOMPARE(memory.heldBytes(), qint64(0));
    }

    // Decodes go in the order they asked: a large one is not passed over for ever by small ones
    // that would fit, and one cancelled while it waits gives up its turn and holds nothing.
    void turnsInOrder()
    {
        DecoderMemory memory(100);
        DecoderMemory::Share held = memory.take(90);
        std::atomic_bool cancelled{false};
        Taking large = takeAside(memory, 60);
        QVERIFY(waitsFor(memory, 1));
        Taking givenUp = takeAside(memory, 50, &cancelled);
        QVERIFY(waitsFor(memory, 2));
        Taking small = takeAside(memory, 5);
        QVERIFY(waitsFor(memory, 3));
        QCOMPARE(small.wait_for(200ms), std::future_status::timeout);
        cancelled = true;
        QCOMPARE(givenUp.wait_for(10s), std::future_status::ready);
        QVERIFY(!givenUp.get());
        QCOMPARE(small.wait_for(200ms), std::future_status::timeout);
        held = DecoderMemory::Share();
        QCOMPARE(large.wait_for(10s), std::future_status::ready);
        QCOMPARE(small.wait_for(10s), std::future_status::ready);
        const DecoderMemory::Share a = large.get();
        const DecoderMemory::Share b = small.get();
        QVERIFY(a && b);
        QCOMPARE(memory.heldBytes(), qint64(65));
        QCOMPARE(memory.waiting(), 0);
    }

    // One that needs more than the whole budget waits until nothing is held, and those that fit
    // go before it meanwhile: an ordinary photo waits for it only while it runs, not while the
    // others drain. It does not pass one that fits and waits for room, nor another that runs
    // alone and asked first.
    void oneRunningAloneHoldsNoneUpWhileItWaits()
    {
        DecoderMemory memory(100);
        DecoderMemory::Share held = memory.take(60);
        std::atomic_bool giveUp{false};
        Taking alone;
        Taking second;
        Taking small;
        Taking waitsForRoom;
        // Any still waiting when a check fails gives up, for the test to end.
        const auto release = qScopeGuard([&] { giveUp = true; });
        alone = takeAside(memory, 150, &giveUp);
        QVERIFY(waitsFor(memory, 1));
        second = takeAside(memory, 120, &giveUp);
        QVERIFY(waitsFor(memory, 2));
        small = takeAside(memory, 30, &giveUp);
        QCOMPARE(small.wait_for(10s), std::future_status::ready);
        DecoderMemory::Share smallShare = small.get();
        QVERIFY(smallShare);
        waitsForRoom = takeAside(memory, 50, &giveUp);
        QVERIFY(waitsFor(memory, 3));
        held = DecoderMemory::Share();
        QCOMPARE(waitsForRoom.wait_for(10s), std::future_status::ready);
        DecoderMemory::Share roomShare = waitsForRoom.get();
        QCOMPARE(alone.wait_for(200ms), std::future_status::timeout);
        smallShare = DecoderMemory::Share();
        roomShare = DecoderMemory::Share();
        QCOMPARE(alone.wait_for(10s), std::future_status::ready);
        DecoderMemory::Share aloneShare = alone.get();
        QCOMPARE(memory.heldBytes(), qint64(150));
        QCOMPARE(second.wait_for(200ms), std::future_status::timeout);
        aloneShare = DecoderMemory::Share();
        QCOMPARE(second.wait_for(10s), std::future_status::ready);
        QVERIFY(second.get());
        QCOMPARE(memory.waiting(), 0);
    }
};

TESSARO_TEST_MAIN(TestDecoderMemory)
#include "tst_DecoderMemory.moc"
