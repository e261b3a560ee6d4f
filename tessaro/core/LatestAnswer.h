#pragma once

#include "HandOver.h"
#include "TaskPools.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// Work for a window done on the work pool, answered on the GUI thread; only the newest job's
// answer is given. Nothing waits for a job: one that was superseded, or whose receiver is gone,
// is left to end on its pool thread (it may sit in a read of a share that stopped answering),
// and what it finds is dropped. A job may look at `stale()` to end early.
class LatestAnswer
{
public:
    using Stale = std::function<bool()>;

    LatestAnswer() = default;
    LatestAnswer(const LatestAnswer&) = delete;
    LatestAnswer& operator=(const LatestAnswer&) = delete;
    ~LatestAnswer() { abandon(); }

    // `work(stale)` runs on the pool; `answer(result)` on the GUI thread, while `receiver`
    // lives and no newer job has started. Called on the GUI thread.
    template <typename Work, typename Answer>
    void start(QObject* receiver, Work work, Answer answer)
    {
        const quint64 mine = ++*generation;
        const std::shared_ptr<std::atomic<quint64>> current = generation;
        const QPointer<QObject> to(receiver);
        TaskPools::work()->start(
            [current, mine, to, work = std::move(work), answer = std::move(answer)]() mutable {
                const Stale stale = [current, mine] { return current->load() != mine; };
                auto result = work(stale);
                if (stale())
                    return;
                // Handed to the application, which outlives every window; the receiver is looked
                // at on the GUI thread, where it can only go away between events.
                QMetaObject::invokeMethod(QCoreApplication::instance(),
                                          HandedOver([current, mine, to, answer = std::move(answer),
                                                      result = std::move(result)] {
                                              if (to && current->load() == mine)
                                                  answer(result);
                                          }),
                                          Qt::QueuedConnection);
            });
    }

    // No job started so far answers.
    void abandon() { ++*generation; }

private:
    // The answer, made on the pool thread, is called and destroyed on the GUI thread once Qt's
    // event queue handed it over.
    template <typename Call> class HandedOver
    {
    public:
        explicit HandedOver(Call&& work) : call(std::move(work)) { HandOver::give(this); }
        HandedOver(HandedOver&& other) : call(std::move(other.call)) { HandOver::give(this); }
        HandedOver(const HandedOver&) = delete;
        HandedOver& operator=(const HandedOver&) = delete;
        HandedOver& operator=(HandedOver&&) = delete;
        ~HandedOver() { HandOver::take(this); }
        void operator()()
        {
            HandOver::take(this);
            call();
        }

    private:
        Call call;
    };

    std::shared_ptr<std::atomic<quint64>> generation = std::make_shared<std::atomic<quint64>>(0);
};
