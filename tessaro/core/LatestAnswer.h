#pragma once

#include "HandOver.h"
#include "HandedJob.h"
#include "TaskPools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// Work for a window done on a pool, answered on the GUI thread; only the newest job's answer is
// given. Nothing waits for a job: one that was superseded, or whose receiver is gone, is left to
// end on its pool thread (it may sit in a read of a share that stopped answering), and what it
// finds is dropped. A job may look at `stale()` to end early.
class LatestAnswer
{
public:
    using Stale = std::function<bool()>;

    LatestAnswer() = default;
    LatestAnswer(const LatestAnswer&) = delete;
    LatestAnswer& operator=(const LatestAnswer&) = delete;
    ~LatestAnswer() { abandon(); }

    // `work(stale)` runs on the work pool, so it must read no user's disk; `answer(result)` on
    // the GUI thread, while `receiver` lives and no newer job has started. Called on the GUI
    // thread.
    template <typename Work, typename Answer>
    void start(QObject* receiver, Work work, Answer answer)
    {
        startOn(TaskPools::work(), receiver, std::move(work), std::move(answer));
    }

    // The same for work that reads a user's disk, on the reading pool. When the answer has not
    // come within TaskPools::readBoundMs(), `late()` is called once on the GUI thread instead of
    // waiting on: the figures say what is not known. The answer still follows if the job ends
    // later and is still the newest.
    template <typename Work, typename Answer, typename Late>
    void startReading(QObject* receiver, Work work, Answer answer, Late late)
    {
        auto answered = std::make_shared<bool>(false);
        startOn(TaskPools::reading(), receiver, std::move(work),
                [answered, answer = std::move(answer)](const auto& result) {
                    *answered = true;
                    answer(result);
                });
        const quint64 mine = generation->load();
        QTimer::singleShot(TaskPools::readBoundMs(), receiver,
                           [current = generation, mine, answered, late = std::move(late)] {
                               if (!*answered && current->load() == mine)
                                   late();
                           });
    }

    // No job started so far answers.
    void abandon() { ++*generation; }

private:
    template <typename Work, typename Answer>
    void startOn(QThreadPool* pool, QObject* receiver, Work work, Answer answer)
    {
        const quint64 mine = ++*generation;
        const std::shared_ptr<std::atomic<quint64>> current = generation;
        const QPointer<QObject> to(receiver);
        // The answer changes threads only through the event queue's locks inside Qt, which the
        // thread sanitizer cannot see: it is built whole before it is handed over, and the
        // hand-over is told, as the job's is. The receiving object is made here, on the GUI
        // thread, before any job can ask for it.
        deliveries();
        HandedJob::start(pool, [current, mine, to, work = std::move(work),
                                answer = std::move(answer)]() mutable {
            const Stale stale = [current, mine] { return current->load() != mine; };
            auto result = work(stale);
            if (stale())
                return;
            auto* delivery = new Delivery(
                [current, mine, to, answer = std::move(answer), result = std::move(result)] {
                    if (to && current->load() == mine)
                        answer(result);
                });
            HandOver::give(delivery);
            // To an object of the GUI thread that outlives every window; the receiver is looked
            // at there, where it can only go away between events.
            QCoreApplication::postEvent(deliveries(), delivery);
        });
    }

    // An answer on its way to the GUI thread.
    class Delivery : public QEvent
    {
    public:
        explicit Delivery(std::function<void()> run) : QEvent(type()), run(std::move(run)) {}
        static QEvent::Type type()
        {
            static const auto registered = QEvent::Type(QEvent::registerEventType());
            return registered;
        }
        const std::function<void()> run;
    };

    class Deliveries : public QObject
    {
    public:
        bool event(QEvent* event) override
        {
            if (event->type() != Delivery::type())
                return QObject::event(event);
            HandOver::take(event);
            static_cast<Delivery*>(event)->run();
            return true;
        }
    };

    // Lives on the GUI thread; never destroyed, like the pools.
    static Deliveries* deliveries()
    {
        static Deliveries* const object = [] {
            auto* made = new Deliveries;
            made->moveToThread(QCoreApplication::instance()->thread());
            return made;
        }();
        return object;
    }

    std::shared_ptr<std::atomic<quint64>> generation = std::make_shared<std::atomic<quint64>>(0);
};
